/*
 * Registers the build functions of two shop widgets under their resource paths. Nothing is built
 * here; each function fills the root it is later given.
 */
#include "screens/shop/ShopTemplates.h"

#include <string>

#include "platform/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/shop/UINewUnlock.h"
#include "screens/shop/UITrySkin.h"

namespace shoal::ShopTemplates {
namespace {

void Register(std::string path, std::function<void(GameObject&)> build) {
    ObjectTemplate t;
    // The name is the part after the last slash, "NewUnlock" for "Prefab/UI/NewUnlock". Without a
    // slash, npos + 1 wraps to 0 and the whole path is used. This must come before path is moved
    // from.
    t.name = path.substr(path.rfind('/') + 1);
    t.build = std::move(build);
    Resources::RegisterTemplate(std::move(path), std::move(t));
}

// A template's root lies over its parent: the widget inside places itself.
void Fill(GameObject& root) {
    if (root.GetComponent<RectTransform>() == nullptr) root.AddComponent<RectTransform>().Stretch();
}

}  // namespace

void Register() {
    Register("Prefab/UI/NewUnlock", [](GameObject& root) {
        Fill(root);
        UINewUnlock::Build(root).AutoUpdate = true;
    });
    Register("Prefab/UI/TrySkin", [](GameObject& root) {
        Fill(root);
        UITrySkin::Build(root, nullptr);
    });
}

}  // namespace shoal::ShopTemplates
