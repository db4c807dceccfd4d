#pragma once

namespace shoal {

// A progress bar's range, from the value the variable had when the goal was set to its target.
struct MissionProgress {
    int startValue = 0;
    int endValue = 0;

    // What is shown as done: min(range, value - start).
    int Amount(int value) const;
    // The bar's fill in [0, 1]; an empty range (a goal of 0) is met from the start, so it is full.
    float Fill(int value) const;
};

}  // namespace shoal
