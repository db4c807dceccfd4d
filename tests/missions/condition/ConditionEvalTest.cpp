/*
 * Runs a condition with given variable values through RunEvalMode and checks the exit code and
 * both output streams. Success writes the truth value and then the number, a line each; a parse
 * error leaves the output empty and puts its message on the error stream.
 */
#include "missions/condition/ConditionEval.h"

#include <gtest/gtest.h>

#include <sstream>

namespace shoal {
namespace {

struct EvalResult {
    int code;
    std::string out;
    std::string err;
};

EvalResult Eval(const std::string& condition, const std::vector<std::pair<std::string, double>>& vars) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunEvalMode(condition, vars, out, err);
    return {code, out.str(), err.str()};
}

TEST(ConditionEvalTest, PrintsTruthValueThenNumberValue) {
    const EvalResult met = Eval("fish >= 600 and sharks > 0", {{"fish", 600}, {"sharks", 1}});
    EXPECT_EQ(met.code, 0);
    EXPECT_EQ(met.out, "true\n1\n");
    EXPECT_EQ(met.err, "");

    EXPECT_EQ(Eval("fish", {{"fish", 600}}).out, "true\n600\n");
    // The unset fish reads 0, so the number is -0.5, and a negative number is false.
    EXPECT_EQ(Eval("fish - 0.5", {}).out, "false\n-0.5\n");
}

TEST(ConditionEvalTest, ReportsTheParseErrorAndFails) {
    const EvalResult broken = Eval("fish >= (600", {});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "Bracket not closed!\n");
}

}  // namespace
}  // namespace shoal
