/*
 * Keeps a scroll position measured in pages and lays out the content from it. BeginDrag records
 * the starting point, Drag sets the position relative to it, and EndDrag picks a page and hands it
 * to GoToPage, which snaps there. PlacePages turns the position into offsets; LateUpdate repeats
 * it, which is how tween steps and added or removed pages reach the layout.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace shoal {
namespace {

// A release within this time after the press counts as a flick even when short.
constexpr double kFlickSeconds = 0.3;
// In pages: a quick tap that moves less than this does not turn the page.
constexpr float kFlickPages = 0.05f;
// How far past the first and last page a drag may pull.
constexpr float kOverscroll = 0.25f;

}  // namespace

// Also here: a world reset drops objects without lifecycle calls.
ScrollView::~ScrollView() {
    UiSystem::Forget(this);
}

int ScrollView::PageCount() const {
    if (content == nullptr) return 0;
    int count = 0;
    for (Transform* child : content->transform().children()) {
        // PlacePages skips destroyed children too, so page indices and this count agree.
        if (!child->gameObject().destroyed()) ++count;
    }
    return count;
}

// The current page changes at once, while the scroll position may still be travelling. Listeners
// hear of it only if the clamped page differs from the old one.
void ScrollView::GoToPage(int page, bool animate) {
    const int count = PageCount();
    if (count == 0) return;
    page = std::clamp(page, 0, count - 1);
    const bool changed = page != _page;
    _page = page;
    // A tween left running would go on writing _scroll against the new target.
    _snap.Kill();
    if (animate) {
        _snap = Tweens::Float([this] { return _scroll; }, [this](float v) { _scroll = v; }, static_cast<float>(page),
                              snapDuration)
                    .SetEase(Ease::OutCubic)
                    .SetUnscaled()
                    .SetTarget(this)
                    .SetLink(gameObject());
    } else {
        _scroll = static_cast<float>(page);
    }
    PlacePages();
    if (changed) onPageChanged.Raise(_page);
}

void ScrollView::BeginDrag(float2 screenPoint) {
    if (!scrollEnabled || content == nullptr) return;
    _snap.Kill();
    _dragging = true;
    _dragStart = screenPoint;
    _dragScrollStart = _scroll;
    _dragStartTime = Time::TimeSinceStart();
}

void ScrollView::Drag(float2 screenPoint) {
    if (!_dragging) return;
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const float pixelsPerPage = (horizontal ? rt->ScreenRect().width() : rt->ScreenRect().height());
    if (pixelsPerPage <= 0) return;
    const float2 delta = screenPoint - _dragStart;
    // Content follows the finger: dragging left shows the next page; dragging up (screen y down) the next one below.
    const float pages = horizontal ? -delta.x / pixelsPerPage : -delta.y / pixelsPerPage;
    const float last = static_cast<float>(std::max(0, PageCount() - 1));
    // With three pages the range is -0.25 to 2.25. Dragging 300 pixels left on a 1000-pixel
    // viewport from page 1 gives 1.3.
    _scroll = std::clamp(_dragScrollStart + pages, -kOverscroll, last + kOverscroll);
    PlacePages();
}

void ScrollView::EndDrag(float2 screenPoint) {
    if (!_dragging) return;
    Drag(screenPoint);
    _dragging = false;
    // Measured from the current page after the final drag point is applied. At the default
    // threshold 1.3 moves from page 1 to 2; 1.1 does so only as a flick, otherwise it snaps back.
    const float moved = _scroll - static_cast<float>(_page);
    const bool flick = Time::TimeSinceStart() - _dragStartTime <= kFlickSeconds && std::abs(moved) >= kFlickPages;
    int target = _page;
    if (std::abs(moved) >= pageThreshold || flick) target += moved > 0 ? 1 : -1;
    GoToPage(target, true);
}

float ScrollView::PageSize() const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) return 0;
    return horizontal ? rt->localRect().width() : rt->localRect().height();
}

void ScrollView::PlacePages() {
    if (content == nullptr) return;
    const float size = PageSize();
    int i = 0;
    for (Transform* child : content->transform().children()) {
        if (child->gameObject().destroyed()) continue;
        auto* page = child->gameObject().GetComponent<RectTransform>();
        if (page == nullptr) page = &child->gameObject().AddComponent<RectTransform>();
        // Stretch also resets anchoredPosition, so the page's offset must be set after it.
        page->Stretch();
        page->anchoredPosition =
            horizontal ? float2(static_cast<float>(i) * size, 0) : float2(0, -static_cast<float>(i) * size);
        ++i;
    }
    content->Stretch();
    // Page i ends up at (i - _scroll) * size: at scroll 1.5 and size 400, page 2 sits at 800 - 600
    // = 200. Vertical signs are reversed because y points up.
    content->anchoredPosition = horizontal ? float2(-_scroll * size, 0) : float2(0, _scroll * size);
}

void ScrollView::Awake() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
    if (gameObject().GetComponent<RectMask>() == nullptr) gameObject().AddComponent<RectMask>();
}

void ScrollView::LateUpdate() {
    PlacePages();
}

void ScrollView::OnDestroy() {
    // The tween's callbacks capture `this`.
    _snap.Kill();
    UiSystem::Forget(this);
}

}  // namespace shoal
