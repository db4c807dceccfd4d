/*
 * Checks a value slot that holds a number, a truth value or a function giving either, and a
 * context that finds such values by name. Each test reuses its slot, so an expectation depends on
 * the last Set before it.
 */
#include "missions/condition/ValueProvider.h"

#include <gtest/gtest.h>

#include "missions/condition/ExpressionContext.h"
#include "missions/condition/ExpressionVariable.h"

namespace shoal {
namespace {

TEST(ValueProviderTest, ReadsAsNumberAndAsTruthValue) {
    ValueProvider value;
    EXPECT_EQ(value.GetNumber(), 0.0);
    EXPECT_FALSE(value.GetResult());
    value.Set(0.5);
    EXPECT_EQ(value.GetNumber(), 0.5);
    EXPECT_TRUE(value.GetResult());
    // A number counts as true only above zero: 0.5 reads true, while 0 and -2 read false.
    value.Set(-2);
    EXPECT_FALSE(value.GetResult());
    value.Set(true);
    EXPECT_EQ(value.GetNumber(), 1.0);
    // The accessor for the form not held gives null, though GetNumber and GetResult still convert.
    EXPECT_EQ(value.NumberValue(), nullptr);
    value.Set([] { return 7.0; });
    EXPECT_EQ(value.GetNumber(), 7.0);
    EXPECT_EQ(value.BoolValue(), nullptr);
    value.Set([] { return false; });
    EXPECT_EQ(value.GetNumber(), 0.0);
}

TEST(ValueProviderTest, RepeatedUpdatesReuseTheNodeInTheSlot) {
    ValueProvider value;
    value.Set(1.0);
    // Comparing addresses shows that a later Set of the same form, even from an int, writes into
    // the existing node.
    const INumberProvider* number = value.NumberValue();
    value.Set(2.0);
    value.Set(3);
    EXPECT_EQ(value.NumberValue(), number);
    EXPECT_EQ(value.GetNumber(), 3.0);

    value.Set(false);
    const ILogicResult* truth = value.BoolValue();
    value.Set(true);
    EXPECT_EQ(value.BoolValue(), truth);

    value.Set([] { return 1.0; });
    const INumberProvider* delegate = value.NumberValue();
    value.Set([] { return 2.0; });
    EXPECT_EQ(value.NumberValue(), delegate);
    EXPECT_EQ(value.GetNumber(), 2.0);
}

TEST(ExpressionContextTest, MakesVariablesOnFirstUseAndHoldsTheConstants) {
    ExpressionContext context;
    EXPECT_EQ(context.FindVariable("fish"), nullptr);
    ExpressionVariable& fish = context["fish"];
    EXPECT_EQ(fish.Name, "fish");
    EXPECT_EQ(fish.GetNumber(), 0.0);
    EXPECT_EQ(context.FindVariable("fish").get(), &fish);
    EXPECT_EQ(context.GetVariable("fish").get(), &fish);
    // Names are case-sensitive, and a failed FindVariable creates nothing.
    EXPECT_EQ(context.FindVariable("Fish"), nullptr);

    EXPECT_EQ(context["e"].GetNumber(), 2.718281828459045);
    EXPECT_EQ(context["pi"].GetNumber(), 3.141592653589793);
    EXPECT_EQ(context["r2d"].GetNumber(), 57.29577951308232);
    EXPECT_EQ(context["d2r"].GetNumber(), 0.017453292519943295);
    // The constants are ordinary variables, so a script value can replace them.
    context["pi"].Set(3.0);
    EXPECT_EQ(context["pi"].GetNumber(), 3.0);

    ExpressionContext bare(false);
    EXPECT_EQ(bare.FindVariable("pi"), nullptr);
}

}  // namespace
}  // namespace shoal
