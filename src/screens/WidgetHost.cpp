/*
 * Hands out the installed widget host, or one whose calls do nothing, so callers of Current need
 * no null check. Install stores a bare pointer: a host must be uninstalled with nullptr before it
 * is destroyed.
 */
#include "screens/WidgetHost.h"

#include "platform/Services.h"

namespace shoal {
namespace {

class NoHost final : public IWidgetHost {
public:
    void SetCameraBooster(bool) override {}
    void UpdatePostEffect() override {}
    void OnShowIceTip() override {}
    void OnCloseIceTip() override {}
};

NoHost kNoHost;

struct InstalledHost {
    IWidgetHost* host = nullptr;
};

}  // namespace

IWidgetHost& WidgetHost::Current() {
    IWidgetHost* host = Locator<InstalledHost>::value().host;
    return host != nullptr ? *host : kNoHost;
}

void WidgetHost::Install(IWidgetHost* host) {
    Locator<InstalledHost>::value().host = host;
}

}  // namespace shoal
