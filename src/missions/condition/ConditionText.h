#pragma once

#include <string_view>

// Text helpers shared by the parser and its parsing context.
namespace shoal::detail {

// Strips Unicode white space (UTF-8) from both ends, as designers' texts may carry full-width
// spaces next to Chinese names.
std::string_view Trim(std::string_view text);

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
inline bool Contains(std::string_view text, char part) {
    return text.find(part) != std::string_view::npos;
}

// Number of pieces ForEachPiece visits.
inline std::size_t CountPieces(std::string_view text, std::string_view separator) {
    std::size_t count = 1;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size())) {
        ++count;
    }
    return count;
}

// Calls visit(piece) for every piece between separators, empty pieces included, left to right.
template <typename Visit>
void ForEachPiece(std::string_view text, std::string_view separator, Visit&& visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, found - start));
        start = found + separator.size();
    }
}

}  // namespace shoal::detail
