/*
 * Builds the parse errors as values that the caller throws, keeping message wording away from the
 * parsing code. The text reaches the user through what(), as in RunEvalMode.
 */
#include "missions/condition/ParseException.h"

#include <fmt/format.h>

namespace shoal {

ParseException::ParseException(const std::string& message) : std::runtime_error(message) {}

ParseException ParseException::BracketNotClosed() {
    return ParseException(fmt::format("Bracket not closed!"));
}

ParseException ParseException::BadSubstitutionToken() {
    return ParseException(fmt::format("Can't parse bracket substitution token"));
}

ParseException ParseException::OperatorNeedsTwoSides(std::string_view comparisonOperator) {
    return ParseException(fmt::format("{} operator needs an expression on either side", comparisonOperator));
}

// Raised when a text reads neither as logic nor as a number and the retries are used up.
ParseException ParseException::UnexpectedEnd() {
    return ParseException(fmt::format("Unexpected end / expression"));
}

ParseException ParseException::TooDeep(int maxDepth) {
    return ParseException(fmt::format("Expression nested deeper than {} levels", maxDepth));
}

// Raised when steps, scanned text or stored text pass their cap.
ParseException ParseException::TooComplex() {
    return ParseException(fmt::format("Expression too complex for its length"));
}

}  // namespace shoal
