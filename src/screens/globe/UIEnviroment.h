#pragma once

#include <functional>
#include <optional>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiLayout.h"
#include "screens/IScreen.h"

namespace shoal {

class GlobeView;
class Panel;
class ScreenController;
class Text;

// The environment screen, opened from the menu: the player's journey on a big globe, the path
// through every level's start to where the next level begins. A drag turns the globe; Show
// brings it back to the present place. Its layout is data/ui/globe_enviroment.json.
class UIEnviroment : public Component, public IScreen {
public:
    // Builds the panel under `parent` (hidden) and binds its close button to `onClose`; the screen
    // controller then shows panel() with this screen. nullptr when the layout does not build.
    static UIEnviroment* Build(GameObject& parent, std::function<void()> onClose);
    // The same, registered with `screens` as "Enviroment".
    static UIEnviroment* Attach(GameObject& parent, ScreenController& screens, std::function<void()> onClose);
    static constexpr const char* kPanelName = "Enviroment";

    void Show() override;

    GlobeView* globe() const { return _globe; }
    Panel* panel() const;
    // The path shown: the stored level starts, then the place the next level starts from.
    static std::vector<float2> JourneyPath();

protected:
    void Update() override;

private:
    UiLayout _layout;
    GlobeView* _globe = nullptr;
    Text* _places = nullptr;
    std::optional<float2> _drag;  // the pointer's last position while a drag turns the globe
};

}  // namespace shoal
