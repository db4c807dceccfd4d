/*
 * Evaluates one text twice, as a condition and as a number, because the two readings group
 * operators differently: "2^3" is false as a condition (xor of two true values) and 8 as a number.
 */
#include "missions/condition/ConditionEval.h"

#include <fmt/format.h>

#include "missions/condition/ParseException.h"
#include "missions/condition/Parser.h"

namespace shoal {

// A repeated variable name keeps its last value. If only the number parse fails, the truth line
// has already been written.
int RunEvalMode(const std::string& condition, const std::vector<std::pair<std::string, double>>& vars,
                std::ostream& out, std::ostream& err) {
    // Same order as a mission check: variables first, then a fresh parse, then one evaluation.
    Parser parser;
    for (const auto& [name, value] : vars) parser.ExpressionContext()[name].Set(value);
    try {
        const LogicExpression logic = parser.Parse(condition);
        out << fmt::format("{}\n", logic.GetResult() ? "true" : "false");
        const NumberExpression number = parser.ParseNumber(condition);
        out << fmt::format("{}\n", number.GetNumber());
    } catch (const ParseException& error) {
        err << fmt::format("{}\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace shoal
