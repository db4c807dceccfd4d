#include "platform/Device.h"

namespace shoal {
namespace {
bool g_supportsInstancing = true;
std::optional<bool> g_override;
}  // namespace

bool Device::SupportsInstancing() {
    return g_override.value_or(g_supportsInstancing);
}
void Device::SetSupportsInstancing(bool supported) {
    g_supportsInstancing = supported;
}
void Device::OverrideSupportsInstancing(std::optional<bool> value) {
    g_override = value;
}

}  // namespace shoal
