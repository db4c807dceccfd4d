/*
 * Builds a hidden page and shows one legal text in it at a time. Open loads the text by name,
 * fills title and body and activates the object; Hide, also wired to the Back button, deactivates
 * it and forgets the name.
 */
#include "screens/settings/InfoPage.h"

#include <fmt/format.h>

#include "platform/Lang.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"

namespace shoal {

InfoPage& InfoPage::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("settings_page", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) root = &UiBuilder::CreatePanel("InfoPage", parent, UiAnchors::Stretch()).gameObject();
    InfoPage& page = root->AddComponent<InfoPage>();
    // Without a layout the three pointers stay null, which is why their uses below are checked.
    if (!layout.empty()) {
        page.Title = layout.Find<Text>("Title");
        page.Body = layout.Find<Text>("Body");
        page.Back = layout.Find<Button>("Back");
    }
    if (page.Back != nullptr) page.Back->AddListener([&page] { page.Hide(); });
    root->SetActive(false);
    return page;
}

std::string InfoPage::LoadText(std::string_view name) {
    const auto dir = Resources::DataDirectory() / "legal";
    // Only the two page names the settings know are ever read.
    if (name != "terms" && name != "privacy") return {};
    // The current language comes first, then Chinese. A file that gives no text passes the turn
    // on, and the translated notice is the last resort.
    for (std::string_view lang : {Lang::Current(), Lang::kChinese}) {
        const auto file = dir / fmt::format("{}_{}.txt", name, lang);
        const auto text = SafeFile::Load(file, FileKind::Catalogue, {"[settings] page", {}, false});
        if (text) return *text;
    }
    return Lang::Tr("暂无内容");
}

void InfoPage::Open(std::string_view name, std::string_view title) {
    _shown = std::string(name);
    if (Title != nullptr) Title->SetText(std::string(title));
    if (Body != nullptr) Body->SetText(LoadText(name));
    gameObject().SetActive(true);
}

void InfoPage::Hide() {
    _shown.clear();
    gameObject().SetActive(false);
}

// The object's active flag decides, not _shown.
bool InfoPage::IsOpen() const {
    return gameObject().activeSelf();
}

}  // namespace shoal
