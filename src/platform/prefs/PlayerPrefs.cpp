#include "platform/prefs/PlayerPrefs.h"

#include "platform/Services.h"
#include "platform/prefs/InMemoryPreferences.h"

namespace shoal {
namespace {

using Installed = Locator<IPreferences, ServiceTier::Platform>;

// Emptied with everything else at a reset, so nothing a test wrote leaks into the next one.
IPreferences& StandIn() {
    return Locator<InMemoryPreferences, ServiceTier::Platform>::value();
}

}  // namespace

void PlayerPrefs::Install(IPreferences* store) {
    if (store) {
        Installed::install(*store);
    } else {
        Installed::reset();
    }
}

IPreferences& PlayerPrefs::Store() {
    return Installed::has_value() ? Installed::value() : StandIn();
}

}  // namespace shoal
