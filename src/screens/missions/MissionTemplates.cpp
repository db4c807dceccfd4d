#include "screens/missions/MissionTemplates.h"

#include <string>

#include "platform/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "screens/missions/UIMission.h"

namespace shoal::MissionTemplates {
namespace {

void RegisterWindow(const char* path, const char* layout) {
    ObjectTemplate t;
    t.name = std::string(path).substr(std::string(path).rfind('/') + 1);
    t.build = [layout](GameObject& root) { root.AddComponent<UIMission>(UiLayout::Build(layout, &root)); };
    Resources::RegisterTemplate(path, std::move(t));
}

}  // namespace

void Register() {
    RegisterWindow(kWindow, "mission_window");
    RegisterWindow(kBar, "mission_bar");
    RegisterWindow(kIcon, "mission_icon");
}

}  // namespace shoal::MissionTemplates
