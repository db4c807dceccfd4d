#pragma once

#include <optional>

namespace shoal {

// What the device can do. The backend reports; tests override.
class Device {
public:
    static bool SupportsInstancing();
    static void SetSupportsInstancing(bool supported);            // backend
    static void OverrideSupportsInstancing(std::optional<bool>);  // tests: force the NotSupports path
    // Network reachability; the simulated publishers are always reachable unless told otherwise.
    static bool HasNetwork();
    static void SetHasNetwork(bool reachable);
};

}  // namespace shoal
