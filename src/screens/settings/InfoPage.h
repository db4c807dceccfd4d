#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace shoal {

class Button;
class GameObject;
class Text;

// A page of text read in the game: the terms of use and the privacy policy, which on the desktop
// have no publisher page to open. The texts are data/legal/<name>_<lang>.txt (a missing English
// text falls back to the Chinese one, a missing one altogether to a line saying so).
// Layout data/ui/settings_page.json ("Title", "Body", "Back").
class InfoPage final : public Component {
public:
    Text* Title = nullptr;
    Text* Body = nullptr;
    Button* Back = nullptr;

    static InfoPage& Build(GameObject& parent);
    // The text of page `name` ("terms", "privacy") in the player's language.
    static std::string LoadText(std::string_view name);

    // Shows the page with its title (already in the player's language).
    void Open(std::string_view name, std::string_view title);
    void Hide();
    bool IsOpen() const;
    const std::string& shown() const { return _shown; }

private:
    std::string _shown;
};

}  // namespace shoal
