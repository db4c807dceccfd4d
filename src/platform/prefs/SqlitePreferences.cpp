#include "platform/prefs/SqlitePreferences.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/Time.h"

namespace shoal {
namespace {

constexpr const char* kMemory = ":memory:";

enum class OpenFailure {
    None,
    NotADatabase,  // the file is garbage, damaged or some other program's database: set it aside
    Unusable,      // locked, unreadable, no space...: leave the file alone
};

OpenFailure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a table of ours with other columns: not our store
            return OpenFailure::NotADatabase;
        default: return OpenFailure::Unusable;
    }
}

struct StepError {
    OpenFailure failure = OpenFailure::None;
    std::string text;
};

// Runs a statement of the open sequence; returns the first column of its first row, if any.
std::string RunPragma(sqlite3* db, const char* sql, StepError& error) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string first;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text) first = reinterpret_cast<const char*>(text);
            while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
        }
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        error.failure = Classify(rc);
        error.text = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    return first;
}

// True when there is no table "prefs" yet, or it has the columns key and value.
bool HasOurColumns(sqlite3* db, StepError& error) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &statement, nullptr);
    int columns = 0;
    int ours = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string_view column = name ? name : "";
        ++columns;
        if (column == "key" || column == "value") ++ours;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        error = {Classify(rc), fmt::format("reading the table's columns: {}", sqlite3_errmsg(db))};
    }
    sqlite3_finalize(statement);
    return columns == 0 || ours == 2;
}

// A null pointer would bind SQL NULL; an empty view must stay an empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(Time::UtcNow());
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", now);
    std::filesystem::path candidate = fmt::format("{}.corrupt-{}", file.string(), stamp);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
        candidate = fmt::format("{}.corrupt-{}-{}", file.string(), stamp, n);
    }
    return candidate;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path file) : _file(std::move(file)) {
    std::string error;
    // SQLite opens these itself and would block on a FIFO: anything but a regular file is left alone.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string problem = SafeFile::NotRegular(_file.string() + suffix);
        if (!problem.empty()) {
            error = fmt::format("{}{} is {}", _file.string(), suffix, problem);
            break;
        }
    }
    const bool refused = !error.empty();
    if (!refused && Open(_file.string(), error)) return;
    // Open has decided: either the file was set aside and a fresh one goes in its place, or the
    // file is left as it is and this run keeps its preferences in memory.
    if (!refused && !_movedAside.empty() && Open(_file.string(), error)) {
        Restore();
        return;
    }
    Log::Warning(
        fmt::format("[prefs] cannot use {}: {}; preferences are kept in memory for this run", _file.string(), error));
    _file.clear();
    std::string memoryError;
    if (!Open(kMemory, memoryError)) Log::Warning(fmt::format("[prefs] in-memory store failed: {}", memoryError));
    Restore();
}

// Whatever rows of a damaged store can still be read, up to the first damaged page. They are
// values the player earned; setting the file aside must not throw away the readable ones.
void SqlitePreferences::Salvage(const std::string& path) {
    _salvaged.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const int type = sqlite3_column_type(statement, 1);
                if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || type == SQLITE_NULL || type == SQLITE_BLOB) {
                    continue;
                }
                SalvagedRow row;
                row.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
                row.type = type;
                row.integer = sqlite3_column_int64(statement, 1);
                row.real = sqlite3_column_double(statement, 1);
                if (type == SQLITE_TEXT) {
                    row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                                    static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
                }
                _salvaged.push_back(std::move(row));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

void SqlitePreferences::Restore() {
    for (const SalvagedRow& row : _salvaged) {
        if (!_upsert) break;
        BindText(_upsert, 1, row.key);
        if (row.type == SQLITE_INTEGER) {
            sqlite3_bind_int64(_upsert, 2, row.integer);
        } else if (row.type == SQLITE_FLOAT) {
            sqlite3_bind_double(_upsert, 2, row.real);
        } else {
            BindText(_upsert, 2, row.text);
        }
        RunWrite(_upsert, row.key);
    }
    _salvaged.clear();
}

SqlitePreferences::~SqlitePreferences() {
    Close();
}

bool SqlitePreferences::Open(const std::string& path, std::string& error) {
    Close();
    const int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another copy of the game may hold the write lock for a moment; wait rather than fail.
    sqlite3_busy_timeout(_db, 2000);

    StepError step;
    const std::string check = RunPragma(_db, "PRAGMA quick_check", step);
    if (step.failure == OpenFailure::None && check != "ok") {
        // The report comes in lines; the log keeps it to one.
        std::string report = check;
        std::replace(report.begin(), report.end(), '\n', ' ');
        step = {OpenFailure::NotADatabase, fmt::format("quick_check: {}", report)};
    }
    // Someone else's table of that name: found before anything is written to the file.
    if (step.failure == OpenFailure::None && !HasOurColumns(_db, step)) {
        step = {OpenFailure::NotADatabase, "table prefs has other columns"};
    }
    if (step.failure == OpenFailure::None) {
        const std::string mode = RunPragma(_db, "PRAGMA journal_mode=WAL", step);
        if (step.failure == OpenFailure::None && mode != "wal" && path != kMemory) {
            step = {OpenFailure::Unusable, fmt::format("journal mode stays {}", mode)};
        }
    }
    if (step.failure == OpenFailure::None) RunPragma(_db, "PRAGMA synchronous=NORMAL", step);
    if (step.failure == OpenFailure::None) {
        RunPragma(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", step);
    }
    const char* statements[] = {
        "SELECT value FROM prefs WHERE key = ?1",
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        "DELETE FROM prefs WHERE key = ?1",
        "DELETE FROM prefs",
    };
    sqlite3_stmt** targets[] = {&_select, &_upsert, &_delete, &_deleteAll};
    for (size_t i = 0; i < std::size(statements) && step.failure == OpenFailure::None; ++i) {
        const int prc = sqlite3_prepare_v3(_db, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
        if (prc != SQLITE_OK) step = {Classify(prc), fmt::format("{}: {}", statements[i], sqlite3_errmsg(_db))};
    }
    if (step.failure == OpenFailure::None) return true;

    error = step.text;
    Close();
    if (step.failure == OpenFailure::NotADatabase && path != kMemory && _movedAside.empty()) {
        Salvage(path);
        MoveAside(error);
    }
    return false;
}

void SqlitePreferences::Close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

void SqlitePreferences::MoveAside(const std::string& reason) {
    const std::filesystem::path aside = FreeAsideName(_file);
    std::error_code ec;
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        Log::Warning(fmt::format("[prefs] {} is not a valid database ({}) and cannot be moved aside: {}",
                                 _file.string(), reason, ec.message()));
        return;
    }
    // The log and shared-memory files belong to the old database; a fresh one must not replay them.
    const std::string base = _file.string();
    std::filesystem::rename(base + "-wal", aside.string() + "-wal", ec);
    std::filesystem::remove(base + "-wal", ec);
    std::filesystem::remove(base + "-shm", ec);
    _movedAside = aside;
    Log::Warning(
        fmt::format("[prefs] {} is not a valid database ({}); moved to {}, starting a fresh store with "
                    "the {} values that could still be read",
                    _file.string(), reason, aside.string(), _salvaged.size()));
}

bool SqlitePreferences::Find(std::string_view key) const {
    if (!_select) return false;
    sqlite3_reset(_select);
    BindText(_select, 1, key);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Warning(fmt::format("[prefs] read of \"{}\" failed: {}", key, sqlite3_errmsg(_db)));
    sqlite3_reset(_select);
    return false;
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    if (!Find(key)) return defaultValue;
    int value = defaultValue;
    if (sqlite3_column_type(_select, 0) == SQLITE_INTEGER) {
        // Someone else's 64-bit value: the nearest int rather than a wrapped one.
        const sqlite3_int64 wide = sqlite3_column_int64(_select, 0);
        constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
        constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
        value = static_cast<int>(wide < lo ? lo : (wide > hi ? hi : wide));
    }
    sqlite3_reset(_select);
    return value;
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) const {
    if (!Find(key)) return defaultValue;
    float value = defaultValue;
    if (sqlite3_column_type(_select, 0) == SQLITE_FLOAT) value = static_cast<float>(sqlite3_column_double(_select, 0));
    sqlite3_reset(_select);
    return value;
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!Find(key)) return std::string(defaultValue);
    std::string value(defaultValue);
    if (sqlite3_column_type(_select, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(_select, 0)));
    }
    sqlite3_reset(_select);
    return value;
}

bool SqlitePreferences::HasKey(std::string_view key) const {
    if (!Find(key)) return false;
    // NULL is what SQLite makes of a NaN float: no usable value.
    const bool has = sqlite3_column_type(_select, 0) != SQLITE_NULL;
    sqlite3_reset(_select);
    return has;
}

void SqlitePreferences::RunWrite(sqlite3_stmt* statement, std::string_view key) const {
    if (!statement) return;
    const int rc = sqlite3_step(statement);
    // A full disk fails every write: say so once, and again only after a write got through.
    if (rc != SQLITE_DONE && !_writeFailing) {
        Log::Warning(fmt::format("[prefs] write of \"{}\" failed: {}", key, sqlite3_errmsg(_db)));
    }
    _writeFailing = rc != SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    if (!_upsert) return;
    BindText(_upsert, 1, key);
    sqlite3_bind_int(_upsert, 2, value);
    RunWrite(_upsert, key);
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (!_upsert) return;
    BindText(_upsert, 1, key);
    sqlite3_bind_double(_upsert, 2, static_cast<double>(value));
    RunWrite(_upsert, key);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (!_upsert) return;
    BindText(_upsert, 1, key);
    BindText(_upsert, 2, value);
    RunWrite(_upsert, key);
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    if (!_delete) return;
    BindText(_delete, 1, key);
    RunWrite(_delete, key);
}

void SqlitePreferences::DeleteAll() {
    RunWrite(_deleteAll, "*");
}

}  // namespace shoal
