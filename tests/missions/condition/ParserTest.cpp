/*
 * Checks the parser from text to result: conditions yield truth values, number expressions yield
 * doubles, bad texts throw fixed messages and operators build the expected nodes. The two big
 * tables use a new Parser for each row, because variables stay registered in a parser's context
 * and a value would otherwise leak into later rows. The remaining tests share the fixture's parser
 * within one test and look at the tree, the context a result is bound to and the recursion budget.
 */
#include "missions/condition/Parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "missions/condition/CombineAnd.h"
#include "missions/condition/CombineOr.h"
#include "missions/condition/ExpressionVariable.h"
#include "missions/condition/OperationAdd.h"
#include "missions/condition/OperationNegate.h"
#include "missions/condition/OperationProduct.h"
#include "missions/condition/ParseException.h"

namespace shoal {
namespace {

using Vars = std::vector<std::pair<std::string, double>>;

// One row of the condition table. The variables are set before the parse; a name left out of vars
// reads 0 and so counts as false.
struct LogicCase {
    const char* text;
    Vars vars;
    bool expected;
};

struct NumberCase {
    const char* text;
    Vars vars;
    double expected;
};

class ParserTest : public ::testing::Test {
protected:
    // Writes to the parser's own context, so an expression parsed with another context does not
    // see these values.
    void SetVars(const Vars& vars) {
        for (const auto& [name, value] : vars) parser.ExpressionContext()[name].Set(value);
    }

    Parser parser;
};

TEST_F(ParserTest, ConditionsHaveTheirTruthValues) {
    // Some rows worth tracing: "2^2 > 5" splits at "^" into 2 and "2 > 5", and true xor false is
    // true, while "(2^2) > 5" compares the power 4 with 5 and is false. "1 > 2 >= 0" splits at
    // ">=" first; "1 > 2" is false and reads 0, and 0 >= 0 is true. "a xor b or c" with all three
    // set is (1 xor 1) or 1, hence true; the other grouping, 1 xor (1 or 1), would be false.
    const LogicCase cases[] = {
        // Mission conditions as the catalogue writes them; unset variables read 0.
        {"fish >= 300", {{"fish", 300}}, true},
        {"fish >= 300", {}, false},
        {"fish >= 20 and sharks > 0", {{"fish", 25}, {"sharks", 0}}, false},
        {"fish >= 20 and sharks > 0", {{"fish", 25}, {"sharks", 1}}, true},
        {"fish>=600", {{"fish", 600}}, true},
        // Binding: or, xor, and, comparison, not.
        {"a or b and c", {{"a", 1}}, true},
        {"(a or b) and c", {{"a", 1}}, false},
        {"not a and b", {}, false},
        {"!(a and b)", {{"a", 1}}, true},
        {"a || b && c", {{"a", 1}}, true},
        {"a xor b", {{"a", 1}, {"b", 1}}, false},
        {"a xor b or c", {{"a", 1}, {"b", 1}, {"c", 1}}, true},
        {"1 ^ 1 ^ 1", {}, true},
        // Keywords need a blank on each side; the symbols do not.
        {"score > 1", {{"score", 2}}, true},
        {"a||b", {{"b", 1}}, true},
        {"a&&b", {{"a", 1}}, false},
        {"aorb", {{"a", 1}, {"b", 1}}, false},
        {"aorb", {{"aorb", 1}}, true},
        {"notshark", {{"notshark", 1}}, true},
        {"not notshark", {{"notshark", 1}}, false},
        {"!a", {}, true},
        {"!!a", {{"a", 1}}, true},
        // The bracket rule comes before the identifier rule and ignores text around the token.
        {"not(a)", {{"a", 1}}, true},
        // "^" is exclusive-or before any comparison is seen.
        {"2^2 > 5", {}, true},
        {"(2^2) > 5", {}, false},
        // The first comparison operator in the fixed order splits, so ">=" wins over ">".
        {"1 > 2 >= 0", {}, true},
        {"1 + 1 == 2", {}, true},
        {"1 == 1", {}, true},
        {"1 != 1", {}, false},
        {"2 > 2", {}, false},
        {"2 < 3", {}, true},
        {"2 <= 2", {}, true},
        {"a >> b", {{"a", 2}, {"b", 1}}, true},
        // Atoms.
        {"3", {}, true},
        {"0", {}, false},
        {"-1", {}, false},
        {"true", {}, true},
        {"false", {}, false},
        {"True", {}, false},
        {"True", {{"True", 1}}, true},
        // As a number "true" is a variable name, read before any retry as a condition.
        {"true == 1", {}, false},
        {"a)", {{"a)", 1}}, true},
        {"_x", {{"_x", 1}}, true},
        // Empty combinations.
        {"&&", {}, true},
        {"||", {}, false},
        {"^", {}, false},
        {"a ||", {{"a", 1}}, true},
        // Commands without a handler read false; outer white space, full-width too, is trimmed.
        {"{anything}", {}, false},
        {"{anything} or 1", {}, true},
        {" \t fish >= 1\u3000", {{"fish", 1}}, true},
        {"fish\u3000>= 1", {{"fish", 1}}, true},
        {"e > 2.7 and pi < 3.15", {}, true},
    };
    for (const LogicCase& c : cases) {
        Parser fresh;
        for (const auto& [name, value] : c.vars) fresh.ExpressionContext()[name].Set(value);
        EXPECT_EQ(fresh.Parse(c.text).GetResult(), c.expected) << c.text;
    }
}

TEST_F(ParserTest, NumberExpressionsHaveTheirValues) {
    const double pi = 3.141592653589793;
    // Powers group from the right: "2 ^ 3 ^ 2" is 2^9 = 512, not 8^2 = 64. An empty operand is
    // left out of a sum, so "5 -" is 5, and counts as 1 in a division, so "/5" is 0.2. A true
    // comparison reads 1, which makes "2 * (1 > 0)" 2. "pow(2)" is 2^0 = 1, and "max(1, 2, 3)"
    // looks at the first two arguments and gives 2. Halves round to the even neighbour: 2.5 to 2,
    // but 3.5 to 4.
    const NumberCase cases[] = {
        {"10 - 2 - 3", {}, 5},
        {"-5 + 2", {}, -3},
        {"8 / 2 / 2", {}, 2},
        {"2 ^ 3 ^ 2", {}, 512},
        {"2 * 3 ^ 2", {}, 18},
        {"1 + 2 * 3", {}, 7},
        {"(1 + 2) * 3", {}, 9},
        {"/5", {}, 0.2},
        {"5 -", {}, 5},
        {"-", {}, 0},
        {"+", {}, 0},
        {"/", {}, 1},
        {"1, 2", {}, 1},
        {"1e3", {}, 1000},
        {".5", {}, 0.5},
        {"5.", {}, 5},
        {"1e999", {}, std::numeric_limits<double>::infinity()},
        {"1 / 0", {}, std::numeric_limits<double>::infinity()},
        {"fish * 2", {{"fish", 300}}, 600},
        {"2 * (1 > 0)", {}, 2},
        {"(2 > 1) + (3 > 1)", {}, 2},
        {"unset + 1", {}, 1},
        // Functions; a missing argument reads 0 and surplus ones are ignored.
        {"pow(2, 10)", {}, 1024},
        {"pow(2)", {}, 1},
        {"pow((2, 3))", {}, 8},
        {"foo(3)", {}, 3},
        {"sin (0)", {}, 0},
        {"round(2.5)", {}, 2},
        {"round(3.5)", {}, 4},
        {"round(-2.5)", {}, -2},
        {"clamp(5, 0, 3)", {}, 3},
        {"clamp(-1, 0, 3)", {}, 0},
        {"clamp(2, 0, 3)", {}, 2},
        {"clamp01(-1)", {}, 0},
        {"clamp01(0.5)", {}, 0.5},
        {"clamp01(2)", {}, 1},
        {"lerp(0, 10, 0.25)", {}, 2.5},
        {"max(1, 2, 3)", {}, 2},
        {"min(4, 3)", {}, 3},
        {"abs(0 - 3)", {}, 3},
        {"floor(2.7)", {}, 2},
        {"ceil(2.1)", {}, 3},
        {"sqrt(16)", {}, 4},
        {"exp(0)", {}, 1},
        {"ln(e)", {}, 1},
        {"log10(1000)", {}, 3},
        {"cos(0)", {}, 1},
        {"tan(0)", {}, 0},
        {"asin(1)", {}, pi / 2},
        {"acos(1)", {}, 0},
        {"atan(1)", {}, pi / 4},
        {"atan2(1, 0)", {}, pi / 2},
        {"atan2(0, 0 - 1)", {}, pi},
        {"rand(5, 5)", {}, 5},
        {"pi * r2d", {}, 180},
        {"180 * d2r", {}, pi},
    };
    for (const NumberCase& c : cases) {
        Parser fresh;
        for (const auto& [name, value] : c.vars) fresh.ExpressionContext()[name].Set(value);
        const double value = fresh.ParseNumber(c.text).GetNumber();
        // Infinity minus infinity is NaN, so a distance within a tolerance means nothing here;
        // equality does work for infinities and also checks the sign.
        if (std::isinf(c.expected)) {
            EXPECT_EQ(value, c.expected) << c.text;
        } else {
            EXPECT_NEAR(value, c.expected, 1e-12) << c.text;
        }
    }
}

TEST_F(ParserTest, EvaluationGivesFloatingPointResultsInsteadOfErrors) {
    // NaN is unequal even to itself, so it has to be tested with isnan and not with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(parser.ParseNumber("0 / 0").GetNumber()));
    EXPECT_TRUE(std::isnan(parser.ParseNumber("ln(0 - 1)").GetNumber()));
    EXPECT_EQ(parser.ParseNumber("ln(0)").GetNumber(), -std::numeric_limits<double>::infinity());
    // A literal below the smallest double reads 0, like the floating-point conversion.
    EXPECT_EQ(parser.ParseNumber("0." + std::string(400, '0') + "1").GetNumber(), 0.0);
    // As a condition NaN is simply false; no exception is thrown.
    EXPECT_FALSE(parser.Parse("0 / 0").GetResult());
}

TEST_F(ParserTest, BadTextsThrowTheirMessages) {
    struct ErrorCase {
        const char* text;
        const char* message;
    };
    // A comparison takes exactly two operands: "a == b == c" gives three and "a >=" one, and both
    // get the same message. An empty pair of brackets is reported like an unclosed one. "x > 1e-5"
    // fails because the minus is taken as an operator, which leaves "1e", neither a number nor an
    // identifier.
    const ErrorCase cases[] = {
        {"a == b == c", "== operator needs an expression on either side"},
        {"a == == b", "== operator needs an expression on either side"},
        {"a !=", "!= operator needs an expression on either side"},
        {"a >=", ">= operator needs an expression on either side"},
        {"> 5", "> operator needs an expression on either side"},
        {"<= b", "<= operator needs an expression on either side"},
        {"a < b < c", "< operator needs an expression on either side"},
        {"(a", "Bracket not closed!"},
        {"()", "Bracket not closed!"},
        {"a and (b or (c)", "Bracket not closed!"},
        {"{a", "Bracket not closed!"},
        {"{}", "Bracket not closed!"},
        {"x$B-1;", "Can't parse bracket substitution token"},
        {"x$Bq;", "Can't parse bracket substitution token"},
        {"2 * -3", "Unexpected end / expression"},
        {"x > 1e-5", "Unexpected end / expression"},
        {"\xE9\xB1\xBC\xE6\x95\xB0\xE9\x87\x8F >= 300", "Unexpected end / expression"},
        {"a b", "Unexpected end / expression"},
        {"", "Unexpected end / expression"},
    };
    // One parser serves all rows, so each parse after the first also shows that the error before
    // it left nothing behind that matters.
    for (const ErrorCase& c : cases) {
        try {
            parser.Parse(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ParseException& error) {
            // Both sides are char pointers; EXPECT_EQ would compare the addresses instead of the
            // characters.
            EXPECT_STREQ(error.what(), c.message) << c.text;
        }
    }
    EXPECT_THROW(parser.ParseNumber("2 * -3"), ParseException);
}

TEST_F(ParserTest, OperatorsBuildTheirTrees) {
    // The cast gives null when the root is of another node type, hence the ASSERT before inputs is
    // touched. "or" binds loosest, so it is the root, with a and the whole "b and c" as its two
    // inputs.
    const auto orNode = std::dynamic_pointer_cast<CombineOr>(parser.Parse("a or b and c").expressionTree);
    ASSERT_NE(orNode, nullptr);
    ASSERT_EQ(orNode->inputs.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<ExpressionVariable>(orNode->inputs[0])->Name, "a");
    EXPECT_NE(std::dynamic_pointer_cast<CombineAnd>(orNode->inputs[1]), nullptr);

    // a - b - c is a + (-b) + (-c); nested sums and products are flattened.
    const auto sum = std::dynamic_pointer_cast<OperationAdd>(parser.ParseNumber("a - b - c").expressionTree);
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(sum->inputs.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<OperationNegate>(sum->inputs[2]), nullptr);
    // The inner sum hands its inputs to the outer one, giving 1, 2 and 3 side by side instead of 1
    // and a nested node.
    EXPECT_EQ(std::dynamic_pointer_cast<OperationAdd>(parser.ParseNumber("1 + (2 + 3)").expressionTree)->inputs.size(),
              3u);
    // A division adds one more input to the product instead of a node above it: a, b and the
    // reciprocal of c make three.
    EXPECT_EQ(
        std::dynamic_pointer_cast<OperationProduct>(parser.ParseNumber("a * b / c").expressionTree)->inputs.size(), 3u);
    // With nothing before the slash the result is still a product node, as the missing first
    // factor counts as 1.
    EXPECT_NE(std::dynamic_pointer_cast<OperationProduct>(parser.ParseNumber("/ 2").expressionTree), nullptr);
}

TEST_F(ParserTest, TreesReadTheLatestVariableValues) {
    // The tree refers to the variables and does not copy their values, so the same expression
    // turns from false at 599 to true at 600 without a new parse.
    const LogicExpression condition = parser.Parse("fish >= 600");
    parser.ExpressionContext()["fish"].Set(599);
    EXPECT_FALSE(condition.GetResult());
    // Indexing the expression reaches the variable in the context it was parsed with, here the
    // parser's own.
    condition["fish"].Set(600);
    EXPECT_TRUE(condition.GetResult());
    // Variables once mentioned stay registered.
    EXPECT_NE(parser.ExpressionContext().FindVariable("fish"), nullptr);
}

TEST_F(ParserTest, AGivenContextIsUsedForOneCallOnly) {
    auto other = std::make_shared<ExpressionContext>();
    (*other)["fish"].Set(1000);
    const LogicExpression withOther = parser.Parse("fish > 10", other);
    EXPECT_TRUE(withOther.GetResult());
    EXPECT_EQ(&withOther.Context(), other.get());
    // Without a second argument the parser is back on its own context, where fish is new and reads
    // 0; the 1000 set in the other context must not show through.
    EXPECT_FALSE(parser.Parse("fish > 10").GetResult());
    EXPECT_EQ(parser.ExpressionContext().FindVariable("fish")->GetNumber(), 0);

    // The parse fails while the other context is in use. The next check proves that the parser's
    // own context is restored on the way out of an exception too, not just after a normal return.
    EXPECT_THROW(parser.Parse("(", other), ParseException);
    EXPECT_EQ(&parser.Parse("x").Context(), &parser.ExpressionContext());
}

TEST_F(ParserTest, IdentifiersStartWithALetterOrUnderscoreAndHaveNoBlank) {
    // Outer blanks are trimmed before the check. Beyond that the first character and the absence
    // of inner blanks decide, which is why even "a)" passes.
    EXPECT_TRUE(Parser::ValidIdentifier(" fish "));
    EXPECT_TRUE(Parser::ValidIdentifier("_1"));
    EXPECT_TRUE(Parser::ValidIdentifier("a)"));
    EXPECT_FALSE(Parser::ValidIdentifier("1a"));
    EXPECT_FALSE(Parser::ValidIdentifier("a b"));
    EXPECT_FALSE(Parser::ValidIdentifier("   "));
    EXPECT_FALSE(Parser::ValidIdentifier("\xE9\xB1\xBC"));
}

TEST_F(ParserTest, TheRecursionBudgetLimitsRetriesNotBrackets) {
    // Brackets spend budget without checking it: an atom deep inside still reads...
    const std::string deep = std::string(30, '(') + "x" + std::string(30, ')');
    // x is set to 1 so that a true result shows that the atom inside the thirty brackets was
    // really read.
    SetVars({{"x", 1}});
    EXPECT_TRUE(parser.Parse(deep).GetResult());
    // ...and so does a number sum, but a logic atom needing a retry is out of budget.
    EXPECT_EQ(parser.ParseNumber(std::string(30, '(') + "1 + 2" + std::string(30, ')')).GetNumber(), 3);
    // "1 + 2" is not a logic atom, so it needs a retry as a number, and thirty brackets have used
    // up the budget for that.
    EXPECT_THROW(parser.Parse(std::string(30, '(') + "1 + 2" + std::string(30, ')')), ParseException);
    // The same text without brackets is true, so the depth caused the error above, and the budget
    // is full again for a new parse.
    EXPECT_TRUE(parser.Parse("1 + 2").GetResult());
}

}  // namespace
}  // namespace shoal
