#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace shoal {

// The only error the condition language raises; every message text lives in ParseException.cpp.
class ParseException : public std::runtime_error {
public:
    explicit ParseException(const std::string& message);

    static ParseException BracketNotClosed();
    static ParseException BadSubstitutionToken();
    // comparisonOperator is one of "==", "!=", ">=", ">", "<=", "<".
    static ParseException OperatorNeedsTwoSides(std::string_view comparisonOperator);
    static ParseException UnexpectedEnd();
    // Guards against hostile texts: nesting and total parsing work are capped.
    static ParseException TooDeep(int maxDepth);
    static ParseException TooComplex();
};

}  // namespace shoal
