/*
 * Keeps the switch for the development aids in one Locator-held state, off until SetEnabled turns
 * it on.
 */
#include "screens/settings/DevAids.h"

#include "platform/Services.h"

namespace shoal {
namespace {

struct DevAidsState {
    bool enabled = false;
};

}  // namespace

bool DevAids::Enabled() {
    return Locator<DevAidsState>::value().enabled;
}

void DevAids::SetEnabled(bool enabled) {
    Locator<DevAidsState>::value().enabled = enabled;
}

}  // namespace shoal
