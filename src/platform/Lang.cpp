/*
 * Turns Chinese literals into the chosen language and keeps which of the two languages is on. Tr
 * is the centre: in Chinese it hands back a stored copy of the literal; in English it tries the
 * catalogue, then the text with its numbers taken out, and at last the literal again, noting the
 * gap. Files are read at the first English lookup unless a catalogue was loaded before. One
 * non-recursive mutex guards the shared state: helpers given a LangState expect it held, and
 * functions that lock must not be called while it is.
 */
#include "platform/Lang.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/prefs/PlayerPrefs.h"

namespace shoal::Lang {
namespace {

// Entries are only ever added while a run lasts, so the references Tr hands out stay valid.
struct LangState {
    std::mutex mutex;
    bool english = false;
    // True once a load was tried, even if it found nothing; it stops lookups from reading the
    // directory again.
    bool loaded = false;
    int generation = 0;
    std::map<std::string, std::string, std::less<>> literals;
    std::map<std::string, std::string, std::less<>> catalogue;
    std::map<std::string, std::string, std::less<>> built;  // built texts translated by their pattern
    // The set answers "seen before?", while the vector below keeps the order of first asking.
    std::set<std::string, std::less<>> reported;
    std::vector<std::string> missing;
};

LangState& langState() {
    // Built on first use, so the registration below and other start-up code can reach it in any
    // order.
    static LangState state;
    return state;
}

[[maybe_unused]] const bool kLangResetRegistered = Services::Register("Lang", &Lang::Reset, ServiceTier::Platform);

}  // namespace

bool HasChinese(std::string_view text) {
    // A UTF-8 sequence of a code point from U+2E80 on: the CJK blocks and full-width punctuation.
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: 0xE3 would be negative and fail the comparison.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xE3) return true;
        // U+2E80 is E2 BA 80, so a lead byte E2 needs its second byte checked: "…" (E2 80 A6) is
        // not counted, though it starts alike.
        if (c == 0xE2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xBA) return true;
    }
    return false;
}

namespace {

// Reads one file's entries into `into`; the caller holds the lock.
void ReadEntries(const nlohmann::json& json, std::string_view source,
                 std::map<std::string, std::string, std::less<>>& into) {
    for (const auto& [zh, en] : json.items()) {
        if (zh.starts_with('_')) continue;  // a note for translators
        if (!en.is_string() || en.get<std::string>().empty()) {
            Log::Warning(fmt::format("[lang] {}: the entry \"{}\" is not a text; skipped", source, zh));
            continue;
        }
        // Assignment, not insertion: when two files hold the same key, the one read later wins.
        into[zh] = en.get<std::string>();
    }
}

void LoadLocked(LangState& s, const std::filesystem::path& directory) {
    // Set before reading, so a missing folder costs one warning instead of one at each lookup.
    s.loaded = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kEnglish) && name.ends_with(".json")) files.push_back(entry.path());
    }
    if (ec || files.empty()) {
        Log::Warning(fmt::format("[lang] no English catalogue in {}; texts stay in Chinese", directory.string()));
        return;
    }
    // Directory order is unspecified; sorting makes the winner among duplicate keys the same on
    // every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto text = SafeFile::Load(file, FileKind::Catalogue, {"[lang]", "skipped", true});
        const auto json = text ? Json::Parse(*text) : std::nullopt;
        if (!json || !json->is_object()) {
            if (text) Log::Warning(fmt::format("[lang] {} is not a JSON object; skipped", file.string()));
            continue;
        }
        ReadEntries(*json, file.filename().string(), s.catalogue);
    }
}

// A text built before it reached Tr ("抓住 450 普通鱼") has no entry of its own, but its pattern may
// ("抓住 {0} 普通鱼"): the numbers are taken out, the pattern translated and the numbers put back.
// The result is kept, so the reference Tr returns stays valid.
const std::string* TranslateBuilt(LangState& s, std::string_view zh) {
    // Texts translated earlier are answered here, without taking them apart again.
    if (const auto done = s.built.find(zh); done != s.built.end()) return &done->second;
    std::string pattern;
    std::vector<std::string> numbers;
    for (size_t i = 0; i < zh.size();) {
        if (zh[i] < '0' || zh[i] > '9') {
            pattern += zh[i++];
            continue;
        }
        const size_t start = i;
        while (i < zh.size() && zh[i] >= '0' && zh[i] <= '9') ++i;
        // Escaped braces give "{0}", "{1}" in order of appearance, so "3/10" becomes "{0}/{1}" and
        // a translation may swap the two.
        pattern += fmt::format("{{{}}}", numbers.size());
        numbers.emplace_back(zh.substr(start, i - start));
    }
    if (numbers.empty()) return nullptr;
    const auto entry = s.catalogue.find(pattern);
    if (entry == s.catalogue.end()) return nullptr;
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    // The digits stay text, so "05" keeps its zero; a numeric format such as {0:d} in an entry
    // throws and ends in the catch below.
    for (const std::string& n : numbers) args.push_back(n);
    try {
        return &s.built.emplace(std::string(zh), fmt::vformat(entry->second, args)).first->second;
    } catch (const fmt::format_error&) {
        return nullptr;  // a broken entry: the text stays as it is
    }
}

// Keeps one copy of the text per literal, because the caller's view may point into a temporary
// while Tr returns a reference. Reset leaves this map alone.
const std::string& Literal(LangState& s, std::string_view zh) {
    auto it = s.literals.find(zh);
    if (it == s.literals.end()) it = s.literals.emplace(std::string(zh), std::string(zh)).first;
    return it->second;
}

}  // namespace

const std::string& Tr(std::string_view zh) {
    LangState& s = langState();
    // Held through loading and logging as well, so a log capture must not call back into Tr.
    const std::lock_guard lock(s.mutex);
    // Chinese needs no catalogue, so nothing is read from disk until English is on.
    if (!s.english) return Literal(s, zh);
    if (!s.loaded) LoadLocked(s, Resources::DataDirectory() / "lang");
    const auto it = s.catalogue.find(zh);
    if (it != s.catalogue.end()) return it->second;
    if (const std::string* built = TranslateBuilt(s, zh)) return *built;
    // Texts without Chinese (numbers, "x2") read the same in both languages.
    if (HasChinese(zh) && s.reported.emplace(zh).second) {
        s.missing.emplace_back(zh);
        Log::Warning(fmt::format("[lang] no English for \"{}\"", zh));
    }
    return Literal(s, zh);
}

std::string_view Current() {
    return IsEnglish() ? kEnglish : kChinese;
}

bool IsEnglish() {
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    return s.english;
}

bool SetLanguage(std::string_view code, bool remember) {
    if (code != kChinese && code != kEnglish) {
        // Current takes the mutex itself, which is why this branch runs before the lock below.
        Log::Warning(fmt::format("[lang] unknown language \"{}\"; kept {}", code, Current()));
        return false;
    }
    {
        LangState& s = langState();
        const std::lock_guard lock(s.mutex);
        const bool english = code == kEnglish;
        // Choosing the language already on does not count as a switch, so nobody rebuilds texts
        // for nothing.
        if (english != s.english) ++s.generation;
        s.english = english;
    }
    // Stored after the lock is released, and even when the language did not change.
    if (remember) PlayerPrefs::SetString(kPrefKey, code);
    return true;
}

std::string_view FromLocale(std::string_view locale) {
    // These names say nothing about a language: "C.UTF-8" only sets an encoding, so the game's own
    // language stays.
    if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return kChinese;
    if (locale.starts_with("zh")) return kChinese;
    return kEnglish;
}

void Init(std::string_view commandLine) {
    // Not remembered, so the command line holds for this run only. An unknown code is warned about
    // and the next source is tried.
    if (!commandLine.empty() && SetLanguage(commandLine)) {
        Log::Message(fmt::format("[lang] {} (command line)", commandLine));
        return;
    }
    const std::string stored = PlayerPrefs::GetString(kPrefKey);
    if (!stored.empty() && SetLanguage(stored)) {
        Log::Message(fmt::format("[lang] {} (stored)", stored));
        return;
    }
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides; LC_ALL="" is passed over and
        // LANG="en_GB" may then be used.
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    SetLanguage(FromLocale(locale));
    Log::Message(fmt::format("[lang] {} (system locale \"{}\")", Current(), locale));
}

// Callers compare it with the value they saw when building a text. Loading a catalogue does not
// change it.
int Generation() {
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    return s.generation;
}

void LoadCatalogue(const std::filesystem::path& directory) {
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    s.catalogue.clear();
    // Built texts come from catalogue patterns, so they go with it; clearing the reports lets gaps
    // in the new catalogue be logged again.
    s.built.clear();
    s.reported.clear();
    s.missing.clear();
    LoadLocked(s, directory);
}

bool LoadCatalogueText(std::string_view json) {
    // Parsed before anything is cleared, so a bad text leaves the present catalogue in place.
    const auto parsed = Json::Parse(json);
    if (!parsed || !parsed->is_object()) {
        Log::Warning("[lang] catalogue text is not a JSON object; ignored");
        return false;
    }
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    s.catalogue.clear();
    s.built.clear();
    s.reported.clear();
    s.missing.clear();
    // Keeps the next English lookup from adding the files of the data directory to these entries.
    s.loaded = true;
    ReadEntries(*parsed, "catalogue text", s.catalogue);
    // True also when single entries were skipped with a warning.
    return true;
}

// Looks for the exact key in either language, reading the files if needed. A text that Tr could
// only match by its number pattern gives false.
bool HasEntry(std::string_view zh) {
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    if (!s.loaded) LoadLocked(s, Resources::DataDirectory() / "lang");
    return s.catalogue.find(zh) != s.catalogue.end();
}

std::vector<std::string> MissingAsked() {
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    return s.missing;
}

void Reset() {
    LangState& s = langState();
    const std::lock_guard lock(s.mutex);
    s.english = false;
    s.loaded = false;
    // Goes up rather than back to 0, so a holder of an old number sees a change even if the
    // language was Chinese all along.
    ++s.generation;
    s.catalogue.clear();
    s.built.clear();
    s.reported.clear();
    s.missing.clear();
    // The literals stay: a text handed out before the reset may still be on screen.
}

}  // namespace shoal::Lang
