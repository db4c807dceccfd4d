/*
 * Pins which texts the remote switch parsers accept as a bool or an int, using tables of input and
 * expected result. Rejected text gives an empty optional, so a caller can tell it from a real
 * false or 0.
 */
#include "platform/remote/RemoteSwitch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace shoal {
namespace {

struct BoolCase {
    std::string text;
    std::optional<bool> expected;
};

TEST(RemoteSwitchTest, BoolAcceptsTrueFalseInAnyCaseAndOneZero) {
    const BoolCase cases[] = {
        {"true", true},          {"TRUE", true},       {"True", true},
        {"tRuE", true},          {"1", true},          {"false", false},
        {"FALSE", false},        {"0", false},         {"", std::nullopt},
        {"yes", std::nullopt},   {"2", std::nullopt},  {" true", std::nullopt},
        {"true ", std::nullopt}, {"01", std::nullopt}, {"truex", std::nullopt},
        {"-1", std::nullopt},
    };
    // The quotes in the message make an empty text or a stray space visible when a case fails.
    for (const BoolCase& c : cases) EXPECT_EQ(RemoteSwitch::ParseBool(c.text), c.expected) << '"' << c.text << '"';
}

struct IntCase {
    std::string text;
    std::optional<int> expected;
};

TEST(RemoteSwitchTest, IntAcceptsOnlyADecimalIntegerInRange) {
    // Leading zeros stay decimal, so 007 is 7. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal, and 2147483648 as text is one past the top and is
    // refused.
    const IntCase cases[] = {
        {"0", 0},
        {"12", 12},
        {"-3", -3},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"3.0", std::nullopt},
        {"1e2", std::nullopt},
        {"0x10", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"true", std::nullopt},
    };
    for (const IntCase& c : cases) EXPECT_EQ(RemoteSwitch::ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace shoal
