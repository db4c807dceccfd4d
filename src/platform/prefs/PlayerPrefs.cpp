#include "platform/prefs/PlayerPrefs.h"

#include "platform/Services.h"
#include "platform/prefs/InMemoryPreferences.h"

namespace shoal {
namespace {

using InstalledPrefs = Locator<IPreferences, ServiceTier::Platform>;

// Emptied with everything else at a reset, so nothing a test wrote leaks into the next one.
IPreferences& StandIn() {
    return Locator<InMemoryPreferences, ServiceTier::Platform>::value();
}

}  // namespace

void PlayerPrefs::Install(IPreferences* store) {
    if (store) {
        InstalledPrefs::install(*store);
    } else {
        InstalledPrefs::reset();
    }
}

IPreferences& PlayerPrefs::Store() {
    return InstalledPrefs::has_value() ? InstalledPrefs::value() : StandIn();
}

}  // namespace shoal
