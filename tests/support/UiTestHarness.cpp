/*
 * Feeds player input into the real frame function and reads the resulting scene back by name,
 * without a window. Input waits in the backend's queues until the next step pumps it, so queuing
 * alone changes nothing. Lookups search the current world afresh on each call, and a press joins
 * both halves: it finds the element, hit-tests its centre, then taps there over two frames.
 */
#include "support/UiTestHarness.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace shoal {

// A recording backend whose input comes from the harness' queue, delivered at the frame's start.
class UiTestHarness::Backend final : public IBackend {
public:
    explicit Backend(int2 size) : renderer(size) {}
    const char* Name() const override { return "ui-test"; }
    // Each queue is emptied once delivered, so an input arrives in one frame only. Within a frame
    // pointer events go first, then keys, then back, whatever order the test queued them in.
    bool PumpEvents() override {
        for (const PointerEvent& e : pointer) Input::PushPointer(e);
        pointer.clear();
        for (NavKey k : nav) Input::PressNav(k);
        nav.clear();
        if (back) Input::PressBack();
        back = false;
        return true;
    }
    IRenderer& Renderer() override { return renderer; }
    void Present() override {}
    bool RealTime() const override { return false; }

    RecordingRenderer renderer;
    std::vector<PointerEvent> pointer;
    std::vector<NavKey> nav;
    bool back = false;
};

namespace {

// Depth first, a parent before its children. A destroyed object cannot match, but its children are
// still searched; inactive objects are not filtered out.
GameObject* FindAnywhere(GameObject& object, std::string_view name) {
    if (object.name() == name && !object.destroyed()) return &object;
    for (Transform* child : object.transform().children()) {
        if (GameObject* found = FindAnywhere(child->gameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace

UiTestHarness::UiTestHarness(int2 screenSize) : _backend(new Backend(screenSize)) {
    UiSystem::SetScreenSize(screenSize);
    // A scene under test without the game's frame steps still moves its tweens and draws its UI.
    FramePhases& phases = Engine::Phases();
    // Adding a step to a phase the game has already filled would advance the tweens twice per
    // frame. These steps capture nothing from the harness, because its destructor does not remove
    // them.
    if (phases.Empty(FramePhase::Tweens)) {
        phases.Add(FramePhase::Tweens, "tweens", StepOrder::Normal,
                   [](const FrameStep& step) { Tweens::Update(step.dt, step.unscaledDt); });
    }
    if (phases.Empty(FramePhase::Draw)) {
        phases.Add(FramePhase::Draw, "begin", StepOrder::First,
                   [](const FrameStep& step) { step.renderer->BeginFrame(Color(0, 0, 0, 1)); });
        phases.Add(FramePhase::Draw, "ui", StepOrder::Last, [](const FrameStep& step) { DrawUi(*step.renderer); });
    }
}

UiTestHarness::~UiTestHarness() {
    delete _backend;
}

IBackend& UiTestHarness::backend() {
    return *_backend;
}
RecordingRenderer& UiTestHarness::renderer() {
    return _backend->renderer;
}

void UiTestHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Step(*_backend, true);
}

// The condition is checked once more after the last frame, so maxFrames 1 means check, step,
// check. If it already holds, no frame runs.
bool UiTestHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

bool UiTestHarness::StepUntilTweensDone(int maxFrames) {
    return StepUntil([] { return Tweens::ActiveCount() == 0; }, maxFrames);
}

bool UiTestHarness::StepUntilTweensDone(const void* target, int maxFrames) {
    return StepUntil([target] { return !Tweens::IsTweening(target); }, maxFrames);
}

GameObject* UiTestHarness::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Without the npos case, adding 1 would wrap to 0 and the whole path would become the rest.
    // "A/B/C" splits into "A" and "B/C"; "A" leaves the rest empty.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* start = nullptr;
    const auto roots = World::Current().Roots();
    for (GameObject* root : roots) {
        if (root->name() == first && !root->destroyed()) {
            start = root;
            break;
        }
    }
    // Runs only when no root matched, so a root wins over a nested object of the same name. If the
    // rest is then missing below the chosen start, no other start is tried.
    for (size_t i = 0; start == nullptr && i < roots.size(); ++i) start = FindAnywhere(*roots[i], first);
    if (start == nullptr || rest.empty()) return start;
    return start->Find(rest);
}

std::string UiTestHarness::Text(std::string_view path) const {
    const GameObject* object = Find(path);
    const auto* text = object != nullptr ? object->GetComponent<shoal::Text>() : nullptr;
    return text != nullptr ? text->VisibleText() : std::string{};
}

std::string UiTestHarness::RawText(std::string_view path) const {
    const GameObject* object = Find(path);
    const auto* text = object != nullptr ? object->GetComponent<shoal::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string{};
}

// A 0.5 panel over a graphic with alpha 0.5 gives 0.25. An element without a graphic keeps the
// inherited alpha alone, so it can still count as visible.
float UiTestHarness::Opacity(std::string_view path) const {
    const GameObject* object = Find(path);
    if (object == nullptr) return 0;
    float alpha = InheritedAlpha(*object);
    if (const auto* g = object->GetComponent<Graphic>()) alpha *= g->color.a;
    return alpha;
}

bool UiTestHarness::Visible(std::string_view path) const {
    const GameObject* object = Find(path);
    return object != nullptr && object->activeInHierarchy() && Opacity(path) > 0.0f;
}

UiRect UiTestHarness::ScreenRect(std::string_view path) const {
    const GameObject* object = Find(path);
    const auto* rt = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
    return rt != nullptr ? rt->ScreenRect() : UiRect{};
}

bool UiTestHarness::Press(std::string_view path) {
    GameObject* object = Find(path);
    if (object == nullptr || !Visible(path)) return false;
    auto* target = object->GetComponent<Selectable>();
    // Lay out for the current state first: the element may have moved since the last frame.
    std::vector<Canvas*> canvases;
    UiSystem::Canvases(canvases);
    for (Canvas* c : canvases) c->Layout(UiSystem::ScreenSize());
    const float2 at = ScreenRect(path).center();
    Canvas::Hit hit;
    // Walks the canvases from the last listed to the first and stops at the first one that is hit,
    // so a canvas later in the list can cover the element.
    for (auto it = canvases.rbegin(); it != canvases.rend() && hit.graphic == nullptr; ++it) hit = (*it)->HitTest(at);
    // A selectable may be hit through another graphic, such as one on a child, as long as the hit
    // resolves to it. Without a selectable, the graphic must sit on the object itself. This is
    // decided before the tap, which may destroy the element.
    const bool reaches =
        hit.graphic != nullptr && (target == nullptr ? &hit.graphic->gameObject() == object
                                                     : hit.selectable == target && target->IsInteractable());
    // The tap is sent even when something covers the element, so a false result can still have
    // pressed whatever lies on top.
    Tap(at);
    return reaches;
}

void UiTestHarness::Tap(float2 screenPoint) {
    QueuePointer({PointerEvent::Type::Down, 0, screenPoint});
    Step();
    QueuePointer({PointerEvent::Type::Up, 0, screenPoint});
    Step();
}

// Takes frames + 2 steps. From x 0 to 60 in 6 frames the moves land on 10, 20 and so on up to 60,
// before the release at the same point. With 0 frames the loop and its division are skipped.
void UiTestHarness::Drag(float2 from, float2 to, int frames) {
    QueuePointer({PointerEvent::Type::Down, 0, from});
    Step();
    for (int i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        QueuePointer({PointerEvent::Type::Move, 0, from + (to - from) * f});
        Step();
    }
    QueuePointer({PointerEvent::Type::Up, 0, to});
    Step();
}

void UiTestHarness::PressNav(NavKey key) {
    _backend->nav.push_back(key);
}

// A flag and not a queue: two calls before a step give one back press, while navigation keys add
// up.
void UiTestHarness::PressBack() {
    _backend->back = true;
}
void UiTestHarness::QueuePointer(const PointerEvent& event) {
    _backend->pointer.push_back(event);
}

}  // namespace shoal
