#pragma once

#include <memory>
#include <string_view>

#include "missions/condition/ExpressionContext.h"
#include "missions/condition/ILogicResult.h"
#include "missions/condition/INumberProvider.h"
#include "missions/condition/LogicExpression.h"
#include "missions/condition/NumberExpression.h"
#include "missions/condition/ParsingContext.h"

namespace shoal {

// Turns condition texts into trees. Operators are found by plain substring search, loosest
// first, so "a or b and c" is a or (b and c). Not cached: every check parses its text again and
// reads the variables' latest values. Game thread only; throws ParseException on bad text.
class Parser {
public:
    static constexpr int kRecursionBudget = 20;

    // A new parsing context with the math functions, and a new variable context with the constants.
    Parser();
    explicit Parser(std::shared_ptr<shoal::ParsingContext> aParsingContext);

    // A given aContext stands in for the parser's own variables for this call only.
    LogicExpression Parse(std::string_view aExpressionString,
                          std::shared_ptr<shoal::ExpressionContext> aContext = nullptr);
    NumberExpression ParseNumber(std::string_view aExpressionString,
                                 std::shared_ptr<shoal::ExpressionContext> aContext = nullptr);

    // The two mutually recursive rules; each nested call gets aMaxRecursion - 1.
    LogicNode ParseLogicResult(std::string_view aExpression, int aMaxRecursion);
    NumberNode ParseNumber(std::string_view aExpression, int aMaxRecursion);

    // Non-empty, no blank, starting with a Latin letter or '_' (later characters are free).
    static bool ValidIdentifier(std::string_view aExpression);

    shoal::ParsingContext& ParsingContext() { return *m_ParsingContext; }
    shoal::ExpressionContext& ExpressionContext() { return *context; }

private:
    LogicNode Logic(std::string_view expression, int maxRecursion);
    NumberNode Number(std::string_view expression, int maxRecursion);

    template <typename Combine>
    LogicNode SplitLogic(std::string_view text, std::string_view word, std::string_view symbol, int next);
    LogicNode Comparison(std::string_view text, int next);
    NumberNode SplitNumber(std::string_view text, int next);
    NumberNode FunctionCall(std::string_view text, int next);

    std::shared_ptr<shoal::ParsingContext> m_ParsingContext;
    std::shared_ptr<shoal::ExpressionContext> context;
};

}  // namespace shoal
