#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/InMemoryPreferences.h"

namespace shoal {
namespace {

IPreferences* g_installed = nullptr;

IPreferences& StandIn() {
    static InMemoryPreferences store;
    return store;
}

}  // namespace

void PlayerPrefs::Install(IPreferences* store) {
    g_installed = store;
}

IPreferences& PlayerPrefs::Store() {
    return g_installed ? *g_installed : StandIn();
}

}  // namespace shoal
