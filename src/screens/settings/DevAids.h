#pragma once

namespace shoal {

// Whether the development aids (clear all data, coins and days up and down) are offered in the
// settings: only when the game runs with --dev.
class DevAids {
public:
    static bool Enabled();
    static void SetEnabled(bool enabled);
};

}  // namespace shoal
