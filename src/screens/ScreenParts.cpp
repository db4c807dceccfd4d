/*
 * Shared screen helpers, most of them tolerant of missing elements, and a coin label that polls
 * the wallet after every frame.
 */
#include "screens/ScreenParts.h"

#include <vector>

#include "game/GameCore.h"
#include "platform/Lang.h"
#include "platform/Rounding.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/GameOptions.h"

namespace shoal {

void TranslateTexts(GameObject& root) {
    std::vector<Text*> texts;
    root.GetComponentsInChildren(texts, true);
    for (Text* text : texts) {
        // The translation replaces the literal it was looked up by, so a second run would look up
        // the translated words.
        if (!text->text().empty()) text->SetText(Lang::Tr(text->text()));
    }
}

void SetShown(GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

void SetShown(Component* element, bool shown) {
    if (element != nullptr) element->gameObject().SetActive(shown);
}

void TapFeedback() {
    GameCore::Driver().DoVibrate();
    GameCore::Driver().DoSoundTap();
}

void CoinsLabel::LateUpdate() {
    if (Value == nullptr) return;
    const int coins = GameOptions::Coins() + (withLevel ? RoundToInt(GameOptions::LevelCoins) : 0);
    // _shown starts at -1, so a wallet of 0 is still written the first time; 100 stored and 45.6
    // level coins add up to 146.
    if (coins == _shown) return;
    _shown = coins;
    Value->SetText(GameOptions::CoinsShortText(coins));
}

void PlaceholderScreen::Show() {
    if (Title != nullptr) Title->SetText(title);
    if (Body != nullptr) Body->SetText(body);
}

}  // namespace shoal
