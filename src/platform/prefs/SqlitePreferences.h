#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/IPreferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace shoal {

// The preference store on SQLite: one table of key -> value, where the value keeps its own type
// (INTEGER, REAL or TEXT). Each write is one autocommit statement, so one transaction that is in
// the write-ahead log when the call returns.
//
// Durability: journal_mode=WAL with synchronous=NORMAL. A commit has been written (write(2)) to
// the WAL before sqlite3_step returns, so it is in the kernel's page cache and survives the
// process being killed at any point (SIGKILL, crash, abort); the next open replays the WAL.
// What NORMAL gives up against FULL is an fsync per commit, which would only matter for power
// loss or a kernel crash; in that case the last commits may be lost but the file is never
// corrupted. FULL would put an fsync on the game thread for every write, and some writes come
// once per eaten fish (the gold-fish counter in a gold level).
//
// A file that is not a valid database is moved aside as "<name>.corrupt-<UTC time>" with one log
// line and a fresh store is made in its place, holding whatever values could still be read from
// the old one. If no file can be used at all, the store lives in
// memory for this run (logged), so the game still starts.
class SqlitePreferences final : public IPreferences {
public:
    explicit SqlitePreferences(std::filesystem::path file);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // The file in use; empty when the store fell back to memory.
    const std::filesystem::path& File() const { return _file; }
    // Where a file that was not a valid database was moved; empty when none was.
    const std::filesystem::path& MovedAside() const { return _movedAside; }

private:
    // Opens `path` (":memory:" for none) and readies the table and statements; false and an
    // explanation when the file is not a usable database.
    bool Open(const std::string& path, std::string& error);
    void Close();
    void MoveAside(const std::string& reason);
    // Rows of a damaged file that can still be read, and their copy into the fresh store.
    void Salvage(const std::string& path);
    void Restore();
    // Runs a prepared write with the key bound as parameter 1; logs a failure.
    void RunWrite(sqlite3_stmt* statement, std::string_view key) const;
    // Steps the select for `key`; the row's value is column 0 while it returns true.
    bool Find(std::string_view key) const;

    std::filesystem::path _file;
    std::filesystem::path _movedAside;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    mutable bool _writeFailing = false;

    struct SalvagedRow {
        std::string key;
        int type = 0;  // SQLite's type of the value
        int64_t integer = 0;
        double real = 0;
        std::string text;
    };
    std::vector<SalvagedRow> _salvaged;
};

}  // namespace shoal
