/*
 * Finds Chinese texts that have no English entry, gathering them from JSON values under the data
 * directory and from string literals in the C++ sources. RunLangCheck loads the English catalogue
 * before anything else, because each text is looked up in it as it is met. The sources go through
 * ScanSourceText, a small hand-written scanner that separates literals given to Lang from the
 * others. Both kinds of finding end up in one LangCheckReport, which DescribeLangCheck turns into
 * printable lines.
 */
#include "platform/LangCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/JsonRead.h"
#include "platform/Lang.h"
#include "platform/SafeFile.h"

namespace shoal {
namespace {

// Reads one C++ string literal starting at the opening quote; `end` is left after the closing one.
std::string ReadLiteral(const std::string& text, size_t start, size_t& end) {
    // \n and \t are decoded because the catalogue is asked for the text as the program holds it,
    // not as the source spells it. Other escapes keep just the character after the backslash, so
    // \" gives a quote and does not end the literal.
    std::string out;
    size_t i = start + 1;
    while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[i + 1];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            i += 2;
            continue;
        }
        if (text[i] == '\n') break;  // not a literal after all
        out += text[i++];
    }
    end = i < text.size() ? i + 1 : i;
    return out;
}

// Looks only at the physical line around pos. With no newline before pos the line begins at offset
// 0; with none after it, it runs to the end of the text.
bool LineHasLog(const std::string& text, size_t pos) {
    const size_t begin = text.rfind('\n', pos);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    const size_t to = text.find('\n', pos);
    const std::string_view line(text.data() + from, (to == std::string::npos ? text.size() : to) - from);
    return line.find("Log::") != std::string_view::npos;
}

// Expects a non-empty path relative to the data directory, since its first component is read
// straight away. lang/en.json is turned away by its folder, while ui/menu.json is accepted.
bool IsCatalogueFile(const std::filesystem::path& relative) {
    const std::string first = relative.begin()->string();
    // Translations themselves, the coasts and the flock's numbers hold no texts a player reads.
    if (first == "lang" || first == "flock" || first == "legal") return false;
    const std::string name = relative.filename().string();
    return relative.extension() == ".json" && name != "land.json";
}

// Walks the tree depth first and appends string values; keys themselves are not collected. A key
// starting with an underscore drops everything beneath it. Duplicates stay in the list, as need in
// RunLangCheck filters them.
void CollectJsonTexts(const nlohmann::json& json, std::vector<std::string>& out) {
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (!key.starts_with('_')) CollectJsonTexts(value, out);
        }
    } else if (json.is_array()) {
        for (const auto& value : json) CollectJsonTexts(value, out);
    } else if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if (Lang::HasChinese(text)) out.push_back(text);
    }
}

}  // namespace

// Comments and character literals are stepped over before a quote is looked at, so a quote inside
// them cannot open a string. That makes the order of the branches matter.
SourceLiterals ScanSourceText(const std::string& text) {
    SourceLiterals found;
    int line = 1;
    size_t i = 0;
    bool afterLangCall = false;  // the next literal is the argument of Lang::Tr / Lang::Format
    while (i < text.size()) {
        const char c = text[i];
        // afterLangCall is left alone here, so a literal on the line after Lang::Tr( still belongs
        // to the call.
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the newline rather than past it, so that the branch above counts the line.
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            const size_t stop = close == std::string::npos ? text.size() : close + 2;
            line += static_cast<int>(
                std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(stop), '\n'));
            i = stop;
            continue;
        }
        if (c == '\'') {
            // A character literal ('"' must not open a string).
            const size_t close = text.find('\'', i + (i + 1 < text.size() && text[i + 1] == '\\' ? 3 : 2));
            i = close == std::string::npos ? text.size() : close + 1;
            continue;
        }
        if (text.compare(i, 9, "Lang::Tr(") == 0 || text.compare(i, 13, "Lang::Format(") == 0) {
            afterLangCall = true;
            i = text.find('(', i) + 1;
            continue;
        }
        if (c == '"') {
            size_t end = i;
            const std::string literal = ReadLiteral(text, i, end);
            if (Lang::HasChinese(literal)) {
                if (afterLangCall) {
                    found.translated.emplace_back(literal, line);
                } else if (!LineHasLog(text, i)) {
                    found.bypassing.emplace_back(literal, line);
                }
            }
            // The mark covers one literal. A second Chinese literal in the same call is filed as
            // bypassing, unless its line holds Log::.
            afterLangCall = false;
            i = end;
            continue;
        }
        // Only blanks may stand between the call and its literal.
        if (afterLangCall && c != ' ' && c != '\t' && c != '\r') afterLangCall = false;
        ++i;
    }
    return found;
}

LangCheckReport RunLangCheck(const std::filesystem::path& dataDir, const std::filesystem::path& sourceDir) {
    LangCheckReport report;
    Lang::LoadCatalogue(dataDir / "lang");
    std::set<std::string> seen;
    // Counts each distinct text once and reports a missing one at the place where it was first
    // met. Data files come before sources, so a text found in both is placed in the data file.
    auto need = [&](const std::string& text, const std::string& where) {
        if (!seen.insert(text).second) return;
        ++report.literals;
        if (!Lang::HasEntry(text)) report.missing.push_back({text, where});
    };

    std::error_code ec;
    std::vector<std::filesystem::path> dataFiles;
    for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && IsCatalogueFile(std::filesystem::relative(it->path(), dataDir)))
            dataFiles.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting keeps the reported places and their
    // order the same from run to run.
    std::sort(dataFiles.begin(), dataFiles.end());
    for (const auto& file : dataFiles) {
        const FileContents contents = SafeFile::Read(file, FileKind::Layout);
        const auto json = contents.ok() ? Json::Parse(contents.bytes) : std::nullopt;
        if (!json) continue;  // the catalogue's own check reports a broken file
        std::vector<std::string> texts;
        CollectJsonTexts(*json, texts);
        const std::string where = "data/" + std::filesystem::relative(file, dataDir).generic_string();
        for (const std::string& text : texts) need(text, where);
    }

    const auto src = sourceDir / "src";
    // Without a src directory the report still carries the data results, and sourcesScanned stays
    // false so that the summary can say so.
    if (!std::filesystem::is_directory(src, ec)) return report;
    report.sourcesScanned = true;
    std::vector<std::filesystem::path> sources;
    for (auto it = std::filesystem::recursive_directory_iterator(src, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) sources.push_back(it->path());
    }
    std::sort(sources.begin(), sources.end());
    for (const auto& file : sources) {
        const FileContents contents = SafeFile::Read(file, FileKind::Layout);
        if (!contents.ok()) continue;
        const SourceLiterals found = ScanSourceText(contents.bytes);
        const std::string name = std::filesystem::relative(file, sourceDir).generic_string();
        for (const auto& [text, line] : found.translated) need(text, fmt::format("{}:{}", name, line));
        // These do not pass through need: they are left out of the literals count, and a repeated
        // one is listed at each place.
        for (const auto& [text, line] : found.bypassing)
            report.bypassing.push_back({text, fmt::format("{}:{}", name, line)});
    }
    return report;
}

std::vector<std::string> DescribeLangCheck(const LangCheckReport& report) {
    std::vector<std::string> lines;
    // Shows a line feed as a backslash and an n, so that a text of several lines still takes one
    // line of the report.
    auto quoted = [](const std::string& text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        return out;
    };
    for (const auto& literal : report.missing)
        lines.push_back(fmt::format("[lang] no English for \"{}\" ({})", quoted(literal.text), literal.where));
    for (const auto& literal : report.bypassing)
        lines.push_back(
            fmt::format("[lang] note: \"{}\" does not go through Lang ({})", quoted(literal.text), literal.where));
    lines.push_back(fmt::format("[lang] {} player-facing texts, {} without English{}", report.literals,
                                report.missing.size(), report.sourcesScanned ? "" : " (the code was not scanned)"));
    return lines;
}

}  // namespace shoal
