#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shoal {

// The translation check of --check-data: every player-facing Chinese literal must have an English
// entry. Player-facing are the Chinese texts of the data files (layouts, mission and achievement
// catalogues, every other catalogue in data/) and the literals the code hands to Lang::Tr and
// Lang::Format. Chinese literals elsewhere in the code (outside log lines and comments) are listed
// as notes: a text that bypasses Lang stays Chinese in English.
struct LangCheckReport {
    struct Literal {
        std::string text;
        std::string where;  // "data/ui/menu.json", "src/screens/shop/UIShop.cpp:120"
    };
    std::vector<Literal> missing;    // no English entry: the check fails
    std::vector<Literal> bypassing;  // Chinese in code not given to Lang (notes)
    int literals = 0;                // distinct player-facing literals seen
    bool sourcesScanned = false;     // false when the source tree is not there (an installed game)

    bool ok() const { return missing.empty(); }
};

// `catalogue` is read from `dataDir`/lang; `sourceDir` is the tree with src/ (may be missing).
LangCheckReport RunLangCheck(const std::filesystem::path& dataDir, const std::filesystem::path& sourceDir);

// The literals handed to Lang::Tr / Lang::Format in one source text, and the other Chinese
// literals outside comments and log lines; each with its line number.
struct SourceLiterals {
    std::vector<std::pair<std::string, int>> translated;
    std::vector<std::pair<std::string, int>> bypassing;
};
SourceLiterals ScanSourceText(const std::string& text);

// The report as the check prints it: one line per problem, then a summary line.
std::vector<std::string> DescribeLangCheck(const LangCheckReport& report);

}  // namespace shoal
