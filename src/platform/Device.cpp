/*
 * Keeps what the device can do in one Platform-tier slot. The instancing answer has two layers: an
 * override wins while it is set, and setting it to nullopt brings back the last reported value,
 * which is stored separately.
 */
#include "platform/Device.h"

#include "platform/Services.h"

namespace shoal {
namespace {

struct DeviceState {
    bool supportsInstancing = true;
    std::optional<bool> override;
    bool hasNetwork = true;
};

DeviceState& D() {
    return Locator<DeviceState, ServiceTier::Platform>::value();
}

}  // namespace

bool Device::SupportsInstancing() {
    return D().override.value_or(D().supportsInstancing);
}
void Device::SetSupportsInstancing(bool supported) {
    D().supportsInstancing = supported;
}
void Device::OverrideSupportsInstancing(std::optional<bool> value) {
    D().override = value;
}
bool Device::HasNetwork() {
    return D().hasNetwork;
}
void Device::SetHasNetwork(bool reachable) {
    D().hasNetwork = reachable;
}

}  // namespace shoal
