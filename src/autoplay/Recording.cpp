/*
 * Turns a run into a text file and back. WriteHeaderLine and RecordingWriter put the run's
 * starting state on the first line and one frame's input on each line after it; RecordingReader
 * parses the same layout in the same order, so a change to one side needs the matching change in
 * the other. Both sides remember the last stick position, which means frame lines only make sense
 * when read in sequence from the start. ReadStoredPrefs supplies the stored values that the header
 * carries, and WriteStoredPrefs puts such values into a store.
 */
#include "autoplay/Recording.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/prefs/SqlitePreferences.h"

namespace shoal {
namespace {

constexpr const char* kFormat = "shoal-recording";
// ReadHeaderLine accepts exactly this number, so raising it makes recordings written with a lower
// one unreadable. A field can be missing under the same version only if the reader treats it as
// optional, as it does draw_every.
constexpr int kVersion = 1;

// The JSON type tells the cases apart: the named modes become words and a fill rate becomes a bare
// number, so 0.25 means Fill with 0.25.
nlohmann::json AdsToJson(const AdsSetting& ads) {
    switch (ads.mode) {
        case AdsMode::Default: return "default";
        case AdsMode::Always: return "always";
        case AdsMode::Never: return "never";
        case AdsMode::Fill: return ads.fill;
    }
    return "default";
}

bool AdsFromJson(const nlohmann::json& j, AdsSetting& ads) {
    if (j.is_number()) {
        const double fill = j.get<double>();
        // Written as a negated range test so that a NaN would be refused too, since every
        // comparison with NaN is false.
        if (!(fill >= 0 && fill <= 1)) return false;
        ads = {AdsMode::Fill, fill};
        return true;
    }
    if (!j.is_string()) return false;
    const std::string word = j.get<std::string>();
    if (word == "default")
        ads = {AdsMode::Default, 0};
    else if (word == "always")
        ads = {AdsMode::Always, 1};
    else if (word == "never")
        ads = {AdsMode::Never, 0};
    else
        return false;
    return true;
}

// Succeeds only if the whole text is one number: for "12x" from_chars stops at the x, ptr differs
// from end and the word is refused. Empty text and values too large for T fail through ec.
template <typename T>
bool Number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The next word of a frame line (words are separated by one space).
std::string_view NextWord(std::string_view& rest) {
    // On the last word find gives npos, so substr takes everything and rest becomes empty, which
    // is how Next knows the line is used up. From "= 16667 b" it returns "=" and leaves "16667 b".
    // Two spaces in a row yield an empty word.
    const size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return word;
}

}  // namespace

// Escapes just the characters that would break a frame line: a space ends a word and a newline
// ends the frame. The percent sign must be escaped as well, or a path that really contains "%20"
// would come back with a space.
std::string EncodePath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == ' ')
            out += "%20";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

// Undoes EncodePath in a single pass, so decoded text is not decoded again: "%2520" gives "%20",
// not a space. A percent sign that starts none of the three codes, or is cut off by the end of the
// text, is kept as it is.
std::string DecodePath(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string_view code(text.data() + i + 1, 2);
            if (code == "25") {
                out += '%';
                // Skips the two code characters; the loop's own increment skips the percent sign.
                i += 2;
                continue;
            }
            if (code == "20") {
                out += ' ';
                i += 2;
                continue;
            }
            if (code == "0A") {
                out += '\n';
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string WriteHeaderLine(const RecordingHeader& h) {
    nlohmann::json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["seed"] = h.seed;
    j["ads"] = AdsToJson(h.ads);
    j["autoplay"] = h.autoplay;
    j["levels"] = h.levels;
    j["frames"] = h.frames;
    j["fish"] = h.fish;
    j["lang"] = h.lang;
    j["draw_every"] = h.drawEvery;
    j["start_utc_ms"] = h.startUtcMillis;
    j["local_offset_s"] = h.localOffsetSeconds;
    // Each stored value becomes a [key, letter, value] row, for example ["x","i",120]. The letter
    // keeps the stored type explicit, so the reader does not have to infer it from how the number
    // looks.
    nlohmann::json prefs = nlohmann::json::array();
    for (const StoredPref& p : h.prefs) {
        switch (p.type) {
            case StoredPref::Type::Int: prefs.push_back({p.key, "i", p.integer}); break;
            case StoredPref::Type::Real: prefs.push_back({p.key, "r", p.real}); break;
            case StoredPref::Type::Text: prefs.push_back({p.key, "t", p.text}); break;
        }
    }
    j["prefs"] = prefs;
    if (h.remote) j["remote_json"] = *h.remote;
    // Indent -1 keeps the JSON on one line, which the reader needs because it takes the header
    // with a single getline; newlines inside strings come out escaped. The replace handler
    // substitutes invalid UTF-8 bytes where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// On failure `error` is set and h may already be partly filled, so use h only after a true result.
bool ReadHeaderLine(const std::string& line, RecordingHeader& h, std::string& error) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so ends in the same error as a foreign file.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || j.value("format", "") != kFormat) {
        error = "not a shoal recording";
        return false;
    }
    if (j.value("version", 0) != kVersion) {
        error = fmt::format("recording version {} is not {}", j.value("version", 0), kVersion);
        return false;
    }
    // Copies one required field into `out`. The type check comes before get, which would throw on
    // a mismatched type.
    const auto field = [&](const char* name, auto& out, auto check) {
        const auto it = j.find(name);
        if (it == j.end() || !check(*it)) {
            error = fmt::format("recording header: bad or missing \"{}\"", name);
            return false;
        }
        out = it->template get<std::remove_reference_t<decltype(out)>>();
        return true;
    };
    const auto integer = [](const nlohmann::json& v) { return v.is_number_integer(); };
    const auto unsignedInt = [](const nlohmann::json& v) { return v.is_number_unsigned(); };
    const auto boolean = [](const nlohmann::json& v) { return v.is_boolean(); };
    const auto text = [](const nlohmann::json& v) { return v.is_string(); };
    // The chain stops at the first bad field, so `error` names that one. The seed must be
    // unsigned, while the limits accept negative integers because their defaults are -1.
    if (!field("seed", h.seed, unsignedInt) || !field("autoplay", h.autoplay, boolean) ||
        !field("levels", h.levels, integer) || !field("frames", h.frames, integer) || !field("fish", h.fish, integer) ||
        !field("lang", h.lang, text) || !field("start_utc_ms", h.startUtcMillis, integer) ||
        !field("local_offset_s", h.localOffsetSeconds, integer)) {
        return false;
    }
    // Set before the lookup so that a header without the field ends up with 1; a field that is
    // present must be an integer of at least 1.
    h.drawEvery = 1;
    if (j.contains("draw_every") && !field("draw_every", h.drawEvery, integer)) return false;
    if (h.drawEvery < 1) {
        error = "recording header: bad \"draw_every\"";
        return false;
    }
    if (!j.contains("ads") || !AdsFromJson(j["ads"], h.ads)) {
        error = "recording header: bad or missing \"ads\"";
        return false;
    }
    h.prefs.clear();
    const auto prefs = j.find("prefs");
    if (prefs == j.end() || !prefs->is_array()) {
        error = "recording header: bad or missing \"prefs\"";
        return false;
    }
    for (const nlohmann::json& row : *prefs) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string()) {
            error = "recording header: a stored value is not [key, type, value]";
            return false;
        }
        StoredPref p;
        p.key = row[0].get<std::string>();
        const std::string type = row[1].get<std::string>();
        // The letter and the JSON type must agree. A real also accepts a whole number, whereas "i"
        // with 2.5 is refused.
        if (type == "i" && row[2].is_number_integer()) {
            p.type = StoredPref::Type::Int;
            p.integer = row[2].get<int64_t>();
        } else if (type == "r" && row[2].is_number()) {
            p.type = StoredPref::Type::Real;
            p.real = row[2].get<double>();
        } else if (type == "t" && row[2].is_string()) {
            p.type = StoredPref::Type::Text;
            p.text = row[2].get<std::string>();
        } else {
            error = fmt::format("recording header: stored value \"{}\" has a bad type", p.key);
            return false;
        }
        h.prefs.push_back(std::move(p));
    }
    h.remote.reset();
    if (const auto remote = j.find("remote_json"); remote != j.end() && remote->is_string()) {
        h.remote = remote->get<std::string>();
    }
    return true;
}

// ---- Writer ----------------------------------------------------------------------------------

bool RecordingWriter::Open(const std::filesystem::path& file, const RecordingHeader& header, std::string& error) {
    _path = file;
    _file = std::fopen(file.c_str(), "wb");
    if (_file == nullptr) {
        error = fmt::format("cannot write {}", file.string());
        return false;
    }
    const std::string line = WriteHeaderLine(header) + '\n';
    // A short write is only remembered here and in Write; Close reports it, so the caller learns
    // of it at the end.
    _failed = std::fwrite(line.data(), 1, line.size(), _file) != line.size();
    // The reader also starts from (0, 0), so a first frame with the stick at rest can be written
    // as "=".
    _lastStick = float2(0, 0);
    return true;
}

// Does nothing while no file is open. Sticks (0, 0), (0.5, -0.25), (0.5, -0.25) start their lines
// with "=", "0.5 -0.25" and "=".
void RecordingWriter::Write(const RecordedFrame& frame) {
    if (_file == nullptr) return;
    _line.clear();
    if (frame.stick == _lastStick) {
        _line += '=';
    } else {
        fmt::format_to(std::back_inserter(_line), "{} {}", frame.stick.x, frame.stick.y);
        _lastStick = frame.stick;
    }
    fmt::format_to(std::back_inserter(_line), " {}", frame.previousFrameMicros);
    if (frame.back) _line += " b";
    for (const std::string& path : frame.presses) {
        _line += " p:";
        _line += EncodePath(path);
    }
    _line += '\n';
    if (std::fwrite(_line.data(), 1, _line.size(), _file) != _line.size()) _failed = true;
}

bool RecordingWriter::Close(std::string& error) {
    if (_file == nullptr) return true;
    // fclose flushes what is still buffered, so a write error may first show up here.
    if (std::fclose(_file) != 0) _failed = true;
    _file = nullptr;
    if (_failed) error = fmt::format("writing {} failed", _path.string());
    return !_failed;
}

// Closes a file left open, but has no way to report a failure; call Close to find out whether the
// recording is complete.
RecordingWriter::~RecordingWriter() {
    if (_file != nullptr) std::fclose(_file);
}

// ---- Reader ----------------------------------------------------------------------------------

bool RecordingReader::Open(const std::filesystem::path& file, std::string& error) {
    if (const std::string what = SafeFile::NotRegular(file); !what.empty()) {
        error = fmt::format("{} is {}, not a recording", file.string(), what);
        return false;
    }
    _in.open(file, std::ios::binary);
    if (!_in) {
        error = fmt::format("cannot read {}", file.string());
        return false;
    }
    std::string line;
    if (!std::getline(_in, line)) {
        error = fmt::format("{} is empty", file.string());
        return false;
    }
    return ReadHeaderLine(line, _header, error);
}

// The end of the file returns false without touching `error`, so pass in an empty string to tell
// it from a broken line.
bool RecordingReader::Next(RecordedFrame& frame, std::string& error) {
    if (!std::getline(_in, _line)) return false;
    // Clears the caller's frame first, since presses are appended and the back key is only ever
    // set to true.
    frame = RecordedFrame{};
    std::string_view rest = _line;
    const std::string_view first = NextWord(rest);
    bool ok = true;
    if (first == "=") {
        frame.stick = _lastStick;
    } else {
        // The && chain fixes the order in which words are taken: x, then y, then the microseconds.
        ok = Number(first, frame.stick.x) && Number(NextWord(rest), frame.stick.y);
    }
    ok = ok && Number(NextWord(rest), frame.previousFrameMicros);
    while (ok && !rest.empty()) {
        const std::string_view word = NextWord(rest);
        if (word == "b") {
            frame.back = true;
        } else if (word.starts_with("p:")) {
            frame.presses.push_back(DecodePath(std::string(word.substr(2))));
        } else {
            ok = false;
        }
    }
    // A stick coordinate beyond 1 in size counts as broken, like an unknown word. The number in
    // the message counts frames from 1, without the header, and the quoted line is cut to 80
    // characters.
    if (!ok || std::abs(frame.stick.x) > 1 || std::abs(frame.stick.y) > 1) {
        error = fmt::format("recording frame {} is broken: \"{}\"", _frames + 1, _line.substr(0, 80));
        return false;
    }
    _lastStick = frame.stick;
    ++_frames;
    return true;
}

// ---- The store's file --------------------------------------------------------------------------

std::vector<StoredPref> ReadStoredPrefs(const std::filesystem::path& prefsFile) {
    std::vector<StoredPref> prefs;
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // which then counts as no stored values.
    if (!std::filesystem::exists(prefsFile, ec)) return prefs;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(prefsFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Log::Warning(
            fmt::format("[autoplay] cannot read {}: the recording starts from no stored values", prefsFile.string()));
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        return prefs;
    }
    sqlite3_stmt* statement = nullptr;
    // Sorting by key gives the rows a fixed order. If the query cannot be prepared, for instance
    // because there is no such table, the result is empty.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            StoredPref p;
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (key == nullptr) continue;
            p.key = key;
            switch (sqlite3_column_type(statement, 1)) {
                case SQLITE_INTEGER:
                    p.type = StoredPref::Type::Int;
                    p.integer = sqlite3_column_int64(statement, 1);
                    break;
                case SQLITE_FLOAT:
                    p.type = StoredPref::Type::Real;
                    p.real = sqlite3_column_double(statement, 1);
                    break;
                // Anything neither integer nor real is taken as text; a NULL value becomes an
                // empty string.
                default: {
                    p.type = StoredPref::Type::Text;
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                    p.text = text != nullptr ? text : "";
                }
            }
            prefs.push_back(std::move(p));
        }
    }
    // The statement has to go before the connection, because sqlite3_close refuses to close while
    // one is outstanding. Finalizing a null statement is harmless.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return prefs;
}

void WriteStoredPrefs(const std::filesystem::path& prefsFile, const std::vector<StoredPref>& prefs) {
    SqlitePreferences store(prefsFile);
    // Clearing comes before the loop so that values already in the store do not mix with the given
    // ones.
    store.DeleteAll();
    for (const StoredPref& p : prefs) {
        switch (p.type) {
            case StoredPref::Type::Int: store.SetInt(p.key, static_cast<int>(p.integer)); break;
            case StoredPref::Type::Real: store.SetFloat(p.key, static_cast<float>(p.real)); break;
            case StoredPref::Type::Text: store.SetString(p.key, p.text); break;
        }
    }
}

}  // namespace shoal
