/*
 * Checks the layer below the parser that replaces brackets and commands by tokens such as $B0; and
 * $C0; and that holds the functions and command handlers. The static helpers are called directly;
 * the other tests go through a Parser and then inspect or extend its ParsingContext. Stored
 * brackets and commands belong to one parse: the next one starts with empty stores, but a parse
 * started by a handler in the middle of another must leave the outer one's tokens usable.
 */
#include "missions/condition/ParsingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "missions/condition/ParseException.h"
#include "missions/condition/Parser.h"
#include "platform/Random.h"

namespace shoal {
namespace {

TEST(ParsingContextTest, FindsTheMatchingClosingBracket) {
    // The search counts nesting from the given index: from 0 the partner in "(a(b)c)d" is at 6,
    // from the inner bracket at 2 it is at 4. Brackets of the other kind are plain characters, and
    // -1 means no partner, also for a start beyond the end.
    EXPECT_EQ(ParsingContext::FindClosingBracket("(a(b)c)d", 0, '(', ')'), 6);
    EXPECT_EQ(ParsingContext::FindClosingBracket("(a(b)c)d", 2, '(', ')'), 4);
    EXPECT_EQ(ParsingContext::FindClosingBracket("((a)", 0, '(', ')'), -1);
    EXPECT_EQ(ParsingContext::FindClosingBracket("{x(}", 0, '{', '}'), 3);
    EXPECT_EQ(ParsingContext::FindClosingBracket("a", 5, '(', ')'), -1);
}

TEST(ParsingContextTest, ReadsTheFirstToken) {
    struct TokenCase {
        const char* text;
        bool found;
        char type;
        int index;
    };
    const TokenCase cases[] = {
        {"$B12;", true, 'B', 12}, {"sin$C0; + $B1;", true, 'C', 0}, {"$B;", false, 0, -1},  // ';' below position 3
        {"a$B0", false, 0, -1},                                                             // no ';'
        {"abc;", false, 0, -1},                                                             // no '$'
        {"$B 7 ;", true, 'B', 7},
    };
    for (const TokenCase& c : cases) {
        // Both outputs start with values no case expects, so the test notices if a call that finds
        // nothing fails to reset them to 0 and -1.
        char type = 'x';
        int index = 99;
        EXPECT_EQ(ParsingContext::ParseToken(c.text, type, index), c.found) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
}

TEST(ParsingContextTest, MalformedTokensThrow) {
    // Negative, unreadable, overflowing, empty, or with the ';' before the type character.
    const char* const texts[] = {"x$B-1;", "x$Bz;", "x$B99999999999999999999;", "x$B;", "abc;$", "abc;$B0;", "abc$;"};
    for (const char* text : texts) {
        char type = 0;
        int index = 0;
        EXPECT_THROW(ParsingContext::ParseToken(text, type, index), ParseException) << text;
    }
}

TEST(ParsingContextTest, SubstitutesTopLevelBracketsAndEmptiesTheStoresPerParse) {
    Parser parser;
    ParsingContext& parsing = parser.ParsingContext();
    parser.ParseNumber("(a + (b)) * {cmd}");
    // Top level first, then the inner bracket when its text was parsed.
    ASSERT_EQ(parsing.BracketHeap().size(), 2u);
    EXPECT_EQ(parsing.BracketHeap()[0], "a + (b)");
    EXPECT_EQ(parsing.BracketHeap()[1], "b");
    EXPECT_EQ(parsing.Commands().size(), 1u);
    // The token is found even with other text around it.
    EXPECT_EQ(parsing.GetBracket("x $B1; y"), "b");
    // An index past the last bracket and a token of another type both give an empty result, not an
    // exception.
    EXPECT_FALSE(parsing.GetBracket("$B2;").has_value());
    EXPECT_FALSE(parsing.GetBracket("$C0;").has_value());
    // No handler is registered here, yet the command still has a value object.
    EXPECT_NE(parsing.GetCommand("$C0;"), nullptr);

    // Parsing the same text again must leave two brackets and one command, not four and two.
    parser.ParseNumber("(a + (b)) * {cmd}");
    EXPECT_EQ(parsing.BracketHeap().size(), 2u);
    EXPECT_EQ(parsing.Commands().size(), 1u);
}

TEST(ParsingContextTest, TokensWrittenInTheTextReferToThisParse) {
    Parser parser;
    parser.ExpressionContext()["a"].Set(1);
    // The written $B0; and the token made for "(a)" name the same bracket, so this reads a and a.
    EXPECT_TRUE(parser.Parse("(a) and $B0;").GetResult());
    // No bracket 5 exists: the text is an odd variable name.
    EXPECT_FALSE(parser.Parse("x$B5;").GetResult());
}

class SevenCommand : public ICommandParser {
public:
    // Returning false leaves aResult untouched and declines the command. The text arrives without
    // the braces and outer blanks, as "{ seven }" is accepted below.
    bool Parse(Parser&, std::string_view aCommand, std::shared_ptr<ValueProvider>& aResult) override {
        if (aCommand != "seven") return false;
        aResult = std::make_shared<ValueProvider>();
        aResult->Set(7.0);
        return true;
    }
};

TEST(ParsingContextTest, CommandsGoToTheFirstHandlerThatTakesThem) {
    Parser parser;
    parser.ParsingContext().AddCommandParser(std::make_shared<SevenCommand>());
    EXPECT_EQ(parser.ParseNumber("{ seven } + 1").GetNumber(), 8.0);
    // Nobody takes "eight", so it reads 0 and the sum is 1.
    EXPECT_EQ(parser.ParseNumber("{eight} + 1").GetNumber(), 1.0);
    EXPECT_TRUE(parser.Parse("{seven}").GetResult());
}

// Parses its command as a number with the same parser, inside the outer parse.
class CalcCommand : public ICommandParser {
public:
    bool Parse(Parser& aParser, std::string_view aCommand, std::shared_ptr<ValueProvider>& aResult) override {
        if (!aCommand.starts_with("calc ")) return false;
        // The prefix "calc " is 5 characters long.
        const NumberExpression expression = aParser.ParseNumber(aCommand.substr(5));
        aResult = std::make_shared<ValueProvider>();
        // The lambda holds its own copy of the expression, which therefore outlives this call and
        // is evaluated at each read.
        aResult->Set([expression] { return expression.GetNumber(); });
        return true;
    }
};

TEST(ParsingContextTest, AHandlerParsingInsideAParseKeepsTheOuterTokens) {
    Parser parser;
    parser.ParsingContext().AddCommandParser(std::make_shared<CalcCommand>());
    // The command gives 2 + 3 = 5, so the whole is (1 + 5) * 2 = 12. Its inner "(2)" needs a
    // bracket entry of its own while the outer "(2)" is still waiting to be resolved.
    EXPECT_EQ(parser.ParseNumber("(1 + {calc (2) + 3}) * (2)").GetNumber(), 12.0);
    // The inner command gives 4, the outer one 4 * 2 = 8, and the sum is 9.
    EXPECT_EQ(parser.ParseNumber("{calc {calc 4} * 2} + 1").GetNumber(), 9.0);
}

TEST(ParsingContextTest, FunctionsCanBeAddedAndReplaced) {
    Parser parser;
    parser.ParsingContext().AddFunction("twice", [](const ParameterList& p) { return 2 * p.GetNumber(0); });
    EXPECT_EQ(parser.ParseNumber("twice(4)").GetNumber(), 8.0);
    // Reading parameter 1, counted from 0, returns 5 from "sin(1, 5)", which the built-in sine
    // could not give.
    parser.ParsingContext().AddFunction("sin", [](const ParameterList& p) { return p.GetNumber(1); });
    EXPECT_EQ(parser.ParseNumber("sin(1, 5)").GetNumber(), 5.0);
    // Function names are case-sensitive, and an unknown one yields null.
    EXPECT_EQ(parser.ParsingContext().GetFunction("Sin"), nullptr);

    // Built with false, the context lacks the built-in functions, so sqrt is unknown and its
    // argument passes through as 16 instead of 4.
    Parser bare(std::make_shared<ParsingContext>(false));
    EXPECT_EQ(bare.ParseNumber("sqrt(16)").GetNumber(), 16.0);
}

TEST(ParsingContextTest, RandStaysWithinItsBoundsInEitherOrder) {
    // A fixed seed gives the same draws on each run, so a failure can be repeated.
    Random::Seed(1234);
    Parser parser;
    struct RandCase {
        const char* text;
        double low;
        double high;
        // True for bounds in descending order: rand(5, 1) may return 5 but not 1, so the low end
        // is then the open one.
        bool highReachable;
    };
    // The second bound is never returned, whichever way round the bounds come.
    const RandCase cases[] = {
        {"rand(10)", 0, 10, false},
        {"rand(2, 3)", 2, 3, false},
        {"rand(5, 1)", 1, 5, true},
        {"rand(0 - 1e308, 1e308)", -1e308, 1e308, false},
        {"rand(1 / 1e300, 2 / 1e300)", 1e-300, 2e-300, false},
    };
    for (const RandCase& c : cases) {
        // The text is parsed once and each GetNumber() draws again. The span from -1e308 to 1e308
        // is 2e308, beyond the largest double of about 1.8e308, so a plain difference of the
        // bounds would overflow. The tiny bounds are written as quotients because the minus in
        // 1e-300 would be read as an operator.
        const NumberExpression expression = parser.ParseNumber(c.text);
        for (int draw = 0; draw < 2000; ++draw) {
            const double value = expression.GetNumber();
            ASSERT_GE(value, c.low) << c.text;
            ASSERT_TRUE(c.highReachable ? value <= c.high : value < c.high) << c.text << " gave " << value;
            if (c.highReachable) {
                ASSERT_GT(value, c.low) << c.text;
            }
        }
    }
    // With equal bounds there is no room to leave one out, so the bound itself is returned.
    EXPECT_EQ(parser.ParseNumber("rand(0)").GetNumber(), 0.0);
    EXPECT_EQ(parser.ParseNumber("rand(3, 3)").GetNumber(), 3.0);
    // A NaN or infinite bound gives NaN, not a number from some other range.
    EXPECT_TRUE(std::isnan(parser.ParseNumber("rand(0 / 0, 1)").GetNumber()));
    EXPECT_TRUE(std::isnan(parser.ParseNumber("rand(1, 1 / 0)").GetNumber()));
}

TEST(ParsingContextTest, ClampTestsTheLowerBoundFirst) {
    Parser parser;
    // With crossed bounds the order of the tests decides: 5 is not below 3 but is above 0, giving
    // 0, whereas 1 is below 3 and gives 3 at once. Comparisons with NaN are false, so a NaN bound
    // is passed over and a NaN value comes back unchanged.
    EXPECT_EQ(parser.ParseNumber("clamp(5, 3, 0)").GetNumber(), 0.0);
    EXPECT_EQ(parser.ParseNumber("clamp(1, 3, 0)").GetNumber(), 3.0);
    EXPECT_EQ(parser.ParseNumber("clamp(5, 0 / 0, 1)").GetNumber(), 1.0);
    EXPECT_TRUE(std::isnan(parser.ParseNumber("clamp(0 / 0, 0, 1)").GetNumber()));
    EXPECT_TRUE(std::isnan(parser.ParseNumber("clamp01(0 / 0)").GetNumber()));
    // NaN wins from either argument position, unlike std::fmin and std::fmax, which would return
    // the number.
    EXPECT_TRUE(std::isnan(parser.ParseNumber("min(0 / 0, 1)").GetNumber()));
    EXPECT_TRUE(std::isnan(parser.ParseNumber("max(1, 0 / 0)").GetNumber()));
}

}  // namespace
}  // namespace shoal
