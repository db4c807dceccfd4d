/*
 * Checks that named steps run in a fixed order within a frame phase, that a name is unique in its
 * phase, and that changes made during a run wait for the next one. The steps write letters or
 * numbers into locals, which then show what ran.
 */
#include "platform/FramePhases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shoal {
namespace {

TEST(FramePhasesTest, StepsRunByOrderThenByArrival) {
    FramePhases phases;
    std::string ran;
    // The letter is captured by value because the parameter is gone when the step runs; ran must
    // outlive the steps.
    const auto step = [&ran](char c) { return [&ran, c](const FrameStep&) { ran += c; }; };
    phases.Add(FramePhase::Draw, "ui", StepOrder::Last, step('u'));
    phases.Add(FramePhase::Draw, "sea", StepOrder::Normal, step('s'));
    phases.Add(FramePhase::Draw, "begin", StepOrder::First, step('b'));
    phases.Add(FramePhase::Draw, "hud", StepOrder::Last, step('h'));
    phases.Add(FramePhase::Simulation, "flock", StepOrder::Normal, step('f'));

    // Only Draw runs, so 'f' is not written. "ui" and "hud" share an order, and "ui" was added
    // first.
    phases.Run(FramePhase::Draw, {});

    EXPECT_EQ(ran, "bsuh");
    EXPECT_EQ(phases.Names(FramePhase::Draw), (std::vector<std::string>{"begin", "sea", "ui", "hud"}));
    EXPECT_TRUE(phases.Empty(FramePhase::Triggers));
}

TEST(FramePhasesTest, SameNameReplacesAndRemoveDropsByName) {
    FramePhases phases;
    int value = 0;
    phases.Add(FramePhase::Tweens, "tweens", 0, [&](const FrameStep&) { value = 1; });
    phases.Add(FramePhase::Tweens, "tweens", 0, [&](const FrameStep&) { value = 2; });
    phases.Run(FramePhase::Tweens, {});
    EXPECT_EQ(value, 2);
    EXPECT_EQ(phases.Names(FramePhase::Tweens).size(), 1u);

    phases.Remove(FramePhase::Tweens, "tweens");
    EXPECT_FALSE(phases.Has(FramePhase::Tweens, "tweens"));
}

TEST(FramePhasesTest, ChangesMadeWhileAPhaseRunsTakeEffectNextTime) {
    FramePhases phases;
    std::string ran;
    phases.Add(FramePhase::Simulation, "a", 0, [&](const FrameStep&) {
        ran += 'a';
        phases.Remove(FramePhase::Simulation, "b");
        phases.Add(FramePhase::Simulation, "c", 0, [&](const FrameStep&) { ran += 'c'; });
    });
    phases.Add(FramePhase::Simulation, "b", 0, [&](const FrameStep&) { ran += 'b'; });

    phases.Run(FramePhase::Simulation, {});
    // Here "b" is gone and "c" runs once; adding "c" again replaces it by name, so copies do not
    // pile up.
    phases.Run(FramePhase::Simulation, {});

    EXPECT_EQ(ran,
              "ab"
              "ac");
}

}  // namespace
}  // namespace shoal
