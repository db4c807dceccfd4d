#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "screens/IScreen.h"

namespace shoal {

class Text;

// Every text of a built layout through the player's language (layouts hold the Chinese literals).
void TranslateTexts(GameObject& root);

// Shows or hides an element that a layout may have left out (null: nothing happens).
void SetShown(GameObject* object, bool shown);
void SetShown(Component* element, bool shown);

// The buzz and click of a pressed button.
void TapFeedback();

// The wallet as a plain number, until the HUD widgets' coin display is attached in its place:
// the stored coins, plus the level's coins while `withLevel` is set.
class CoinsLabel final : public Component {
public:
    Text* Value = nullptr;
    bool withLevel = false;

protected:
    void LateUpdate() override;

private:
    int _shown = -1;
};

// A panel whose own screen is not attached yet: a title, a line and a close button.
class PlaceholderScreen final : public Component, public IScreen {
public:
    Text* Title = nullptr;
    Text* Body = nullptr;
    std::string title;
    std::string body;

    void Show() override;
};

}  // namespace shoal
