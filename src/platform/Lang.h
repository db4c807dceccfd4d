#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace shoal {

// The player's language. Every player-facing text is written in the code as its Chinese
// literal; Tr gives the text in the chosen language (the literal itself when the catalogue has
// no entry), and Format fills a built text's numbers into the translated pattern, whose
// placeholders are {0}, {1} ….
//
// The English catalogue is data/lang/en*.json: objects from the Chinese literal to its English
// text. A literal without an entry shows in Chinese and is logged once.
namespace Lang {

const std::string& Tr(std::string_view zh);

template <typename... Args>
std::string Format(std::string_view zhPattern, const Args&... args) {
    const std::string& pattern = Tr(zhPattern);
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        // A broken translation must not cost the text: fall back to the literal's own pattern.
        try {
            return fmt::format(fmt::runtime(zhPattern), args...);
        } catch (const fmt::format_error&) {
            return std::string(zhPattern);
        }
    }
}

// ---- Choosing the language ----
// The two languages by their codes, "zh" (the game's own) and "en".
inline constexpr std::string_view kChinese = "zh";
inline constexpr std::string_view kEnglish = "en";
// The preference that remembers the player's choice.
inline constexpr std::string_view kPrefKey = "Lang";

// "zh" or "en".
std::string_view Current();
bool IsEnglish();
// Switches for the rest of the run (an unknown code is logged and ignored); `remember` stores the
// choice so that the next start opens in it. False for an unknown code.
bool SetLanguage(std::string_view code, bool remember = false);
// The language at start-up: `commandLine` ("zh", "en" or empty) first, then the stored choice,
// then the system locale (LC_ALL, LC_MESSAGES, LANG: "zh…" Chinese, another named language
// English, none or "C" the game's own). Reads the preference store, which must be installed.
void Init(std::string_view commandLine);
// The code a locale name stands for ("zh_CN.UTF-8" → "zh", "en_GB" → "en", "C" or "" → "zh").
std::string_view FromLocale(std::string_view locale);
// Raised by each switch: texts built earlier are shown again in the new language.
int Generation();

// ---- The catalogue ----
// Replaces the English entries by the files data/lang/en*.json (read at the first English Tr
// otherwise). A broken file or entry is logged and skipped.
void LoadCatalogue(const std::filesystem::path& directory);
// Replaces them by one JSON text (tests, tools); false when it is not an object of texts.
bool LoadCatalogueText(std::string_view json);
bool HasEntry(std::string_view zh);
// Every literal asked for in English that had no entry, in the order first asked.
std::vector<std::string> MissingAsked();

// Whether a text holds Chinese (a code point of the CJK blocks or full-width punctuation).
bool HasChinese(std::string_view text);

// Everything back to the start of a run (Services::ResetAll does it).
void Reset();

}  // namespace Lang
}  // namespace shoal
