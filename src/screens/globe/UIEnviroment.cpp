/*
 * Builds the journey globe from the globe_enviroment layout and lets a drag turn it. Build leaves
 * the screen inactive, and Attach also registers it with the screen controller. Show refills the
 * globe with GameJourney's places plus the one in GameOptions and centres on the latter. Update
 * then shifts that centre with the pointer, so the next Show undoes the turning.
 */
#include "screens/globe/UIEnviroment.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Lang.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameJourney.h"
#include "progression/GameOptions.h"
#include "screens/ScreenController.h"
#include "screens/globe/GlobeView.h"

namespace shoal {
namespace {

constexpr float kMaxTilt = 80.0f;  // degrees of latitude a drag may turn the view to

}  // namespace

UIEnviroment* UIEnviroment::Build(GameObject& parent, std::function<void()> onClose) {
    UiLayout layout = UiLayout::Build("globe_enviroment", &parent);
    if (layout.empty() || layout.root()->GetComponent<Panel>() == nullptr) return nullptr;
    GameObject& root = *layout.root();
    UIEnviroment& screen = root.AddComponent<UIEnviroment>();
    screen._layout = std::move(layout);
    if (GameObject* element = screen._layout.FindObject("Globe")) {
        screen._globe = &element->AddComponent<GlobeView>();
        screen._globe->mode = GlobeView::Mode::Journey;
    }
    screen._places = screen._layout.Find<Text>("Places");
    if (Button* close = screen._layout.Find<Button>("Close"); close && onClose) close->AddListener(std::move(onClose));
    root.SetActive(false);
    return &screen;
}

UIEnviroment* UIEnviroment::Attach(GameObject& parent, ScreenController& screens, std::function<void()> onClose) {
    UIEnviroment* screen = Build(parent, std::move(onClose));
    if (screen) screens.Register(kPanelName, screen->gameObject(), screen);
    return screen;
}

Panel* UIEnviroment::panel() const {
    return _layout.root() ? _layout.root()->GetComponent<Panel>() : nullptr;
}

// Never returns an empty path, which Show relies on for back() and for size minus one. A journey
// that already ends at the current place doesn't get that point twice.
std::vector<float2> UIEnviroment::JourneyPath() {
    std::vector<float2> path = GameJourney::Places();
    const float2 next{GameOptions::Latitude(), GameOptions::Longitude()};
    if (path.empty() || path.back() != next) path.push_back(next);
    return path;
}

void UIEnviroment::Show() {
    const std::vector<float2> path = JourneyPath();
    if (_globe) {
        _globe->SetPlace(path.back());
        _globe->SetPath(path);
    }
    // The path's last place is where the next level starts, not a level played.
    const size_t levels = path.size() - 1;
    if (_places) _places->SetText(Lang::Format("已到过 {0} 处海域", levels));
    _drag.reset();
}

void UIEnviroment::Update() {
    if (!_globe) return;
    const UiRect rect = _globe->rectTransform().ScreenRect();
    for (const PointerEvent& e : Input::PointerEvents()) {
        // A drag starts only with a press inside the globe, but it goes on outside it until a
        // release or the next Show.
        if (e.type == PointerEvent::Type::Down && rect.Contains(e.position)) _drag = e.position;
        if (e.type == PointerEvent::Type::Up) _drag.reset();
        if (e.type != PointerEvent::Type::Move || !_drag) continue;
        // A drag across the globe's width turns it half round.
        const float degreesPerPixel = 180.0f / std::max(1.0f, rect.width());
        // Measured from the previous event, since _drag moves along. On a globe 360 pixels wide a
        // pixel is 0.5 degrees, so 100 pixels to the right take the centre 50 degrees west.
        const float2 delta = e.position - *_drag;
        _drag = e.position;
        float2 centre = _globe->place();
        centre.x = std::clamp(centre.x + delta.y * degreesPerPixel, -kMaxTilt, kMaxTilt);
        // Longitude may run past 180 either way: the projection is periodic in it and the land
        // lookup wraps it.
        centre.y -= delta.x * degreesPerPixel;
        _globe->SetPlace(centre);
    }
}

}  // namespace shoal
