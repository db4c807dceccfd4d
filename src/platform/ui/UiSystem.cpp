/*
 * Turns the frame's pointer, key and by-name input into calls on selectables and scroll views, and
 * draws the canvases. Drawing and input both start the same way: filter and sort the registered
 * canvases, then lay them out, because hit tests and navigation read the rectangles that the
 * layout leaves behind. Canvases are drawn front to back of that list and searched from its end,
 * so what was drawn last is hit first. A press lives in the shared state from Down to Up, and
 * Forget must run when an element goes away, since the state holds plain pointers.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace shoal {
namespace {
// Registration is a side effect of initialising this constant; the value itself is not read.
[[maybe_unused]] const bool kUiSystemResetRegistered =
    Services::Register("UiSystem", &UiSystem::Reset, ServiceTier::Scene);
}  // namespace

namespace {

// A pointer is a drag rather than a press once it has moved this far (pixels).
constexpr float kDragThreshold = 12.0f;

// One held pointer. Both pointers can be set at once, for a button inside a scroll view: the press
// starts as a possible click on the button, and turning into a drag clears `selectable` and leaves
// the scroll view in charge.
struct Press {
    int id = 0;
    Selectable* selectable = nullptr;
    ScrollView* scroll = nullptr;
    float2 down{0, 0};
    bool dragging = false;
};

struct UiSystemState {
    std::vector<Canvas*> canvases;  // creation order
    // Used by Draw alone; input works on local lists, because its handlers can run other UI code
    // while the list is being walked.
    std::vector<Canvas*> sorted;    // scratch
    std::vector<Press> presses;
    std::vector<Selectable*> selectables;  // scratch for navigation
    std::vector<ScreenQuad> quads;
    Selectable* selected = nullptr;
    int2 screen{1280, 720};
    // -1 equals no frame number counted from zero, so the first frame's input is not skipped.
    int64_t inputFrame = -1;
    bool blockerInstalled = false;
};

UiSystemState& uiSystemState() {
    return Locator<UiSystemState, ServiceTier::Scene>::value();
}

void Sorted(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : uiSystemState().canvases) {
        if (c->isActiveAndEnabled() && !c->nested()) out.push_back(c);
    }
    // The sort must be stable so that equal orders keep creation order: canvases A, B, C with
    // orders 5, 0, 5 come out as B, A, C, and C covers A.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void LayoutAll(const std::vector<Canvas*>& canvases) {
    for (Canvas* c : canvases) c->Layout(uiSystemState().screen);
}

// The first canvas with a graphic under the point ends the search, even when that graphic belongs
// to no selectable. A plain picture that takes the hit therefore shields the canvases below it.
Canvas::Hit TopHit(const std::vector<Canvas*>& canvases, float2 point) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas::Hit hit = (*it)->HitTest(point);
        if (hit.graphic != nullptr) return hit;
    }
    return {};
}

// Accepts null, so callers can pass a hit or the selection unchecked. An element faded to zero
// opacity, by itself or through its ancestors, does not count as usable even while interactable.
bool Usable(const Selectable* s) {
    if (s == nullptr || !s->IsInteractable()) return false;
    return InheritedAlpha(s->gameObject()) > 0.0f;
}

float2 Center(const Selectable& s) {
    const auto* rt = s.gameObject().GetComponent<RectTransform>();
    return rt != nullptr ? rt->ScreenRect().center() : float2(0, 0);
}

void CollectSelectables(const std::vector<Canvas*>& canvases) {
    auto& list = uiSystemState().selectables;
    list.clear();
    // The topmost canvas with something to select wins; below it lies what the player cannot see.
    for (auto it = canvases.rbegin(); it != canvases.rend() && list.empty(); ++it) {
        (*it)->gameObject().GetComponentsInChildren<Selectable>(list);
        std::erase_if(list, [](Selectable* s) { return !Usable(s); });
    }
}

void Navigate(NavKey key, const std::vector<Canvas*>& canvases) {
    UiSystemState& st = uiSystemState();
    CollectSelectables(canvases);
    if (st.selectables.empty()) return;
    // The selection must also be in the list just collected. When a canvas with selectables opens
    // on top, the old selection is still usable but not listed, so the next key picks a start in
    // the new canvas instead of moving.
    if (!Usable(st.selected) ||
        std::find(st.selectables.begin(), st.selectables.end(), st.selected) == st.selectables.end()) {
        // Nothing selected yet: the first key selects the top-left element.
        auto best = std::min_element(st.selectables.begin(), st.selectables.end(), [](Selectable* a, Selectable* b) {
            const float2 ca = Center(*a);
            const float2 cb = Center(*b);
            // Screen y points down, so the smaller y is the higher element; x decides between
            // equal heights.
            return ca.y != cb.y ? ca.y < cb.y : ca.x < cb.x;
        });
        st.selected = *best;
        return;
    }
    float2 dir{0, 0};
    switch (key) {
        case NavKey::Up: dir = {0, -1}; break;
        case NavKey::Down: dir = {0, 1}; break;
        case NavKey::Left: dir = {-1, 0}; break;
        case NavKey::Right: dir = {1, 0}; break;
        case NavKey::Submit: return;
    }
    const float2 from = Center(*st.selected);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : st.selectables) {
        if (s == st.selected) continue;
        const float2 d = Center(*s) - from;
        const float along = glm::dot(d, dir);
        // Skips whatever lies behind, level with the start or less than about half a pixel ahead,
        // so rounding in the layout cannot count as a direction.
        if (along <= 0.5f) continue;
        // The length of the part of `d` at right angles to `dir`. Pressing Right from (100, 100):
        // an element at (200, 140) has along 100 and across 40, score 180; one at (250, 100) has
        // 150 and 0, score 150, and wins although it is farther along.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats diagonal: the sideways distance counts double.
        const float score = along + 2 * across;
        if (best == nullptr || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (best != nullptr) st.selected = best;
}

// The press feedback shrinks the element; a release where it stood before still counts.
bool WithinUnpressed(const Selectable& s, float2 point) {
    const auto* rt = s.gameObject().GetComponent<RectTransform>();
    if (rt == nullptr || rt->feedbackScale <= 0) return false;
    const UiRect r = rt->ScreenRect();
    // Undoes the scale around the centre: a button 180 wide at scale 0.9 gets a half width of 180
    // * 0.5 / 0.9 = 100, its full 200. The check above keeps a scale of zero out of the division.
    const float2 half = r.size() * (0.5f / rt->feedbackScale);
    return UiRect{r.center() - half, r.center() + half}.Contains(point);
}

Press* FindPress(int id) {
    for (Press& p : uiSystemState().presses) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void HandlePointer(const PointerEvent& e, const std::vector<Canvas*>& canvases) {
    UiSystemState& st = uiSystemState();
    switch (e.type) {
        case PointerEvent::Type::Down: {
            // An id has at most one entry, so a second Down without an Up replaces the first;
            // FindPress relies on this by returning the first match.
            if (FindPress(e.id) != nullptr) std::erase_if(st.presses, [&](const Press& p) { return p.id == e.id; });
            const Canvas::Hit hit = TopHit(canvases, e.position);
            Press press;
            press.id = e.id;
            press.down = e.position;
            if (Usable(hit.selectable)) {
                press.selectable = hit.selectable;
                hit.selectable->OnPointerDown();
            }
            if (hit.scroll != nullptr && hit.scroll->isActiveAndEnabled()) press.scroll = hit.scroll;
            // A press on nothing usable is not stored, and its later Move and Up events then find
            // no entry and do nothing.
            if (press.selectable != nullptr || press.scroll != nullptr) st.presses.push_back(press);
            break;
        }
        case PointerEvent::Type::Move: {
            Press* press = FindPress(e.id);
            if (press == nullptr) break;
            // The distance must exceed the threshold: a move of exactly 12 pixels is still a
            // press, while (9, 9) from the start, about 12.7, is a drag. Without an enabled scroll
            // view the press never becomes a drag, however far it moves.
            if (!press->dragging && press->scroll != nullptr && press->scroll->scrollEnabled &&
                glm::length(e.position - press->down) > kDragThreshold) {
                press->dragging = true;
                // Ends the pressed state without a click; clearing the pointer afterwards keeps
                // the release from clicking.
                if (press->selectable != nullptr) press->selectable->OnPointerExit();
                press->selectable = nullptr;
                // The drag begins at the original press point and the Drag call below follows in
                // the same event, so the distance spent on reaching the threshold is not lost.
                press->scroll->BeginDrag(press->down);
            }
            if (press->dragging) press->scroll->Drag(e.position);
            break;
        }
        case PointerEvent::Type::Up: {
            Press* press = FindPress(e.id);
            if (press == nullptr) break;
            // Copied and erased before any callback: erasing invalidates `press`, and a callback
            // that removes elements changes the same vector through Forget.
            const Press done = *press;
            std::erase_if(st.presses, [&](const Press& p) { return p.id == e.id; });
            if (done.dragging) {
                done.scroll->EndDrag(e.position);
            } else if (done.selectable != nullptr) {
                // A click needs the release over the element that was pressed.
                const Canvas::Hit hit = TopHit(canvases, e.position);
                // The enlarged rectangle counts only where no selectable was hit, so a neighbour
                // lying in the freed margin is not mistaken for the pressed element.
                const bool over = hit.selectable == done.selectable ||
                                  (hit.selectable == nullptr && WithinUnpressed(*done.selectable, e.position));
                // Checked again because the element may have been disabled or faded out while it
                // was held.
                if (over && Usable(done.selectable)) {
                    done.selectable->OnPointerUp();
                } else {
                    done.selectable->OnPointerExit();
                }
            }
            break;
        }
    }
}

// The path's parts, last first, matched against the element and then its ancestors in order.
bool MatchesPath(const Selectable& s, std::string_view path) {
    const GameObject* object = &s.gameObject();
    size_t end = path.size();
    bool last = true;
    while (end != std::string_view::npos) {
        // For "Menu/Start" the first round finds the slash at 4 and takes "Start", the second sets
        // `end` to 4 and takes "Menu". A leading slash brings `end` to 0, where `end - 1` would
        // wrap round and search the whole path again.
        const size_t slash = end == 0 ? std::string_view::npos : path.rfind('/', end - 1);
        const size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
        const std::string_view part = path.substr(begin, end - begin);
        if (last) {
            if (object->name() != part) return false;
            last = false;
        } else {
            // Ancestors may be skipped: "Menu/Start" also matches a Start inside Buttons inside
            // Menu. The next part is then looked for above the ancestor found here.
            const Transform* up = object->transform().parent();
            while (up != nullptr && up->gameObject().name() != part) up = up->parent();
            if (up == nullptr) return false;
            object = &up->gameObject();
        }
        if (slash == std::string_view::npos) break;
        end = slash;
    }
    return true;
}

// Makes no hit test, so an element covered by another graphic is still found. Unlike navigation,
// it goes on to lower canvases when the topmost has no match.
Selectable* FindPressableIn(const std::vector<Canvas*>& canvases, std::string_view path) {
    std::vector<Selectable*> found;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        found.clear();
        (*it)->gameObject().GetComponentsInChildren<Selectable>(found);
        for (Selectable* s : found) {
            if (Usable(s) && MatchesPath(*s, path)) return s;
        }
    }
    return nullptr;
}

}  // namespace

void UiSystem::Draw(IRenderer& renderer) {
    UiSystemState& st = uiSystemState();
    // Kept for input, which lays out with this size until the next draw.
    st.screen = renderer.ScreenSize();
    Sorted(st.sorted);
    LayoutAll(st.sorted);
    for (Canvas* canvas : st.sorted) {
        // Each canvas submits its own batch, which keeps a higher canvas over a lower one.
        st.quads.clear();
        canvas->Draw(renderer, st.screen, st.quads);
        if (!st.quads.empty()) renderer.DrawScreenQuads(st.quads);
    }
}

void DrawUi(IRenderer& renderer) {
    UiSystem::Draw(renderer);
}

void UiSystem::ProcessInput() {
    UiSystemState& st = uiSystemState();
    if (st.inputFrame == Time::FrameCount()) return;
    // Marked before any handler runs, so a call made from within a click returns at once.
    st.inputFrame = Time::FrameCount();
    const auto events = Input::PointerEvents();
    const std::array<NavKey, 5> keys{NavKey::Up, NavKey::Down, NavKey::Left, NavKey::Right, NavKey::Submit};
    bool nav = false;
    for (NavKey k : keys) nav = nav || Input::NavPressed(k);
    const auto named = Input::ButtonPresses();
    if (events.empty() && !nav && named.empty()) return;
    // A copy: clicks may create or remove canvases.
    std::vector<Canvas*> canvases;
    Sorted(canvases);
    LayoutAll(canvases);
    for (const PointerEvent& e : events) HandlePointer(e, canvases);
    for (NavKey k : keys) {
        if (!Input::NavPressed(k)) continue;
        // Submit is last in `keys`, so a direction pressed in the same frame moves the selection
        // first and Submit acts on the new element.
        if (k == NavKey::Submit) {
            if (Usable(st.selected)) st.selected->OnSubmit();
        } else {
            Navigate(k, canvases);
        }
    }
    // A press by name goes down and up on the element, as a tap on it would.
    for (const std::string& path : named) {
        if (Selectable* s = FindPressableIn(canvases, path)) {
            s->OnPointerDown();
            // OnPointerDown may have disabled the element, so it is checked again before the
            // click.
            if (Usable(s)) s->OnPointerUp();
        }
    }
}

Selectable* UiSystem::FindPressable(std::string_view path) {
    std::vector<Canvas*> canvases;
    Sorted(canvases);
    return FindPressableIn(canvases, path);
}

int2 UiSystem::ScreenSize() {
    return uiSystemState().screen;
}
void UiSystem::SetScreenSize(int2 size) {
    uiSystemState().screen = size;
}

void UiSystem::Canvases(std::vector<Canvas*>& out) {
    Sorted(out);
}

// Lays out for itself, so it does not depend on ProcessInput having run this frame. A graphic with
// no usable selectable and no active scroll view does not block.
bool UiSystem::BlocksPointer(float2 point) {
    std::vector<Canvas*> canvases;
    Sorted(canvases);
    LayoutAll(canvases);
    const Canvas::Hit hit = TopHit(canvases, point);
    return Usable(hit.selectable) || (hit.scroll != nullptr && hit.scroll->isActiveAndEnabled());
}

Selectable* UiSystem::Selected() {
    return uiSystemState().selected;
}
// Takes the element as given, null included; usability is checked when a key acts on it.
void UiSystem::Select(Selectable* selectable) {
    uiSystemState().selected = selectable;
}

void UiSystem::AddCanvas(Canvas* canvas) {
    UiSystemState& st = uiSystemState();
    if (std::find(st.canvases.begin(), st.canvases.end(), canvas) == st.canvases.end()) st.canvases.push_back(canvas);
    // The flag lives in the state that Reset replaces, so the first canvas added after a reset
    // installs the blocker again.
    if (!st.blockerInstalled) {
        st.blockerInstalled = true;
        Input::SetPointerBlocker([](float2 p) { return UiSystem::BlocksPointer(p); });
    }
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(uiSystemState().canvases, canvas);
    Forget(canvas);
}

void UiSystem::Forget(const void* element) {
    UiSystemState& st = uiSystemState();
    if (st.selected == element) st.selected = nullptr;
    // One match is enough: a press whose scroll view goes away is dropped together with its
    // selectable.
    std::erase_if(st.presses, [element](const Press& p) {
        return static_cast<const void*>(p.selectable) == element || static_cast<const void*>(p.scroll) == element;
    });
}

void UiSystem::Reset() {
    UiSystemState& st = uiSystemState();
    st = UiSystemState{};
    Input::SetPointerBlocker(nullptr);
}

}  // namespace shoal
