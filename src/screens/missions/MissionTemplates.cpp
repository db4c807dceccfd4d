#include "screens/missions/MissionTemplates.h"

#include <string>

#include "platform/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "screens/missions/UIMission.h"

namespace shoal::MissionTemplates {
namespace {

// `main`: the template is the level's main mission, which it takes on as it is made.
void RegisterWindow(const char* path, const char* layout, bool main) {
    ObjectTemplate t;
    t.name = std::string(path).substr(std::string(path).rfind('/') + 1);
    t.build = [layout, main](GameObject& root) {
        UIMission& window = root.AddComponent<UIMission>(UiLayout::Build(layout, &root));
        window.Bind();
        if (main) window.SetMain();
    };
    Resources::RegisterTemplate(path, std::move(t));
}

}  // namespace

void Register() {
    RegisterWindow(kWindow, "mission_window", false);
    RegisterWindow(kBar, "mission_bar", true);
    RegisterWindow(kIcon, "mission_icon", true);
}

}  // namespace shoal::MissionTemplates
