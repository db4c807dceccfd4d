/*
 * Feeds the parser texts that are very deep, refer to themselves, multiply when expanded or hold
 * malformed tokens, and expects a ParseException with a fixed message instead of a crash or
 * endless work. Texts that are merely long, or nested below the limit, must still parse. Several
 * tests go on with the same parser after an error, so a failed parse must not spoil the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "missions/condition/ParseBudget.h"
#include "missions/condition/ParseException.h"
#include "missions/condition/Parser.h"

namespace shoal {
namespace {

std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// A text that parses yields "no error", which then shows up as a mismatch in the caller's
// comparison. Exceptions of other types pass through and fail the test.
std::string Message(Parser& parser, const std::string& text) {
    try {
        parser.Parse(text);
    } catch (const ParseException& error) {
        return error.what();
    }
    return "no error";
}

const std::string kTooDeep = "Expression nested deeper than 256 levels";

TEST(HostileTextTest, DeepNestingOnEveryPathIsAnError) {
    Parser parser;
    const int deep = 5000;
    const std::string conditions[] = {
        Repeat("(", deep) + "x" + Repeat(")", deep),
        Repeat("!", deep) + "x",
        Repeat("not ", deep) + "x",
        Repeat("sin(", deep) + "1" + Repeat(")", deep) + " > 0",
        Repeat("x == (", deep) + "x" + Repeat(")", deep),
        Repeat("{", deep) + "x" + Repeat("}", deep) + " or " + Repeat("(", deep) + "x" + Repeat(")", deep),
    };
    for (const std::string& text : conditions) EXPECT_EQ(Message(parser, text), kTooDeep) << text.substr(0, 20);
    // In a number '^' is a power and nests to the right.
    const std::string numbers[] = {Repeat("2^", deep) + "2", Repeat("-(", deep) + "1" + Repeat(")", deep)};
    for (const std::string& text : numbers) {
        try {
            parser.ParseNumber(text);
            ADD_FAILURE() << "no error for " << text.substr(0, 20);
        } catch (const ParseException& error) {
            EXPECT_EQ(error.what(), kTooDeep);
        }
    }
}

TEST(HostileTextTest, NestingWellBelowTheLimitStillParses) {
    Parser parser;
    parser.ExpressionContext()["x"].Set(1);
    EXPECT_TRUE(parser.Parse(Repeat("(", 200) + "x" + Repeat(")", 200)).GetResult());
    EXPECT_TRUE(parser.Parse(Repeat("!", 200) + "x").GetResult());
    EXPECT_EQ(parser.ParseNumber(Repeat("1^", 200) + "1").GetNumber(), 1.0);
}

TEST(HostileTextTest, ASelfReferringTokenEndsInAnError) {
    Parser parser;
    // The bracket's own text, "x$B0;", is stored as bracket 0, so resolving its token leads back
    // to the same text until the depth limit stops it.
    EXPECT_EQ(Message(parser, "(x$B0;)"), kTooDeep);
    // Here every round also meets "(a)" again, so the limit on total work is reached before the
    // one on depth.
    EXPECT_EQ(Message(parser, "((a) and $B0;)"), "Expression too complex for its length");
}

TEST(HostileTextTest, TokensThatDoubleAtEveryLevelAreCutOff) {
    // Each bracket refers twice to the one before: 2^60 leaves from a short text.
    std::string text = "(x)";
    // "(x)" is bracket 0 and round i adds bracket i + 1, made of two tokens for bracket i. Bracket
    // 1 thus stands for 2 leaves, bracket 2 for 4 and bracket 60 for 2^60, while no bracket nests
    // deeply.
    for (int i = 0; i < 60; ++i) text += " and ($B" + std::to_string(i) + "; and $B" + std::to_string(i) + ";)";
    text += " and $B60;";
    Parser parser;
    EXPECT_EQ(Message(parser, text), "Expression too complex for its length");
    // The next parse starts afresh.
    parser.ExpressionContext()["x"].Set(1);
    EXPECT_TRUE(parser.Parse("x").GetResult());
}

TEST(HostileTextTest, MalformedTokensAreParseErrors) {
    Parser parser;
    const char* const texts[] = {"abc;$", "abc;$B0;", "ab$;", "x$B99999999999999999999;", "sin$B;"};
    for (const char* text : texts) EXPECT_EQ(Message(parser, text), "Can't parse bracket substitution token") << text;
    // A function name before a token that points nowhere; as a condition it is an odd variable.
    EXPECT_THROW(parser.ParseNumber("sin$B5;"), ParseException);
    EXPECT_FALSE(parser.Parse("sin$B5;").GetResult());
}

TEST(HostileTextTest, LongFlatTextsParse) {
    Parser parser;
    // One plus 100000 further ones is 100001, which a double holds exactly.
    EXPECT_EQ(parser.ParseNumber("1" + Repeat(" + 1", 100000)).GetNumber(), 100001.0);
    parser.ExpressionContext()["x"].Set(1);
    EXPECT_TRUE(parser.Parse("x" + Repeat(" and (x or y)", 20000)).GetResult());
    // Neighbouring brackets turn into a row of tokens with no operator between them; the first
    // token is read and the rest ignored, so the value is that of x.
    EXPECT_TRUE(parser.Parse(Repeat("(x)", 20000)).GetResult());
}

}  // namespace
}  // namespace shoal
