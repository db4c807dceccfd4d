#pragma once

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace shoal {

class RectTransform;

// A viewport that shows one page of its content at a time and snaps to pages: drag (or swipe)
// and release, or go to a page in code. Pages are the children of `content`, laid side by side
// at the viewport's size; the viewport clips them.
class ScrollView : public Component {
public:
    ~ScrollView() override;

    RectTransform* content = nullptr;
    bool horizontal = true;
    // A release moves on by one page when dragged this fraction of a page, or flicked.
    float pageThreshold = 0.2f;
    float snapDuration = 0.3f;
    Event<int> onPageChanged;

    int PageCount() const;
    int currentPage() const { return _page; }
    // Clamped to the pages; animated with a snap tween unless `animate` is false.
    void GoToPage(int page, bool animate = true);
    void NextPage() { GoToPage(_page + 1); }
    void PreviousPage() { GoToPage(_page - 1); }

    // Off: drags do nothing (pages can still change in code).
    bool scrollEnabled = true;
    bool dragging() const { return _dragging; }

    // The UI event handling calls these, positions in screen pixels.
    void BeginDrag(float2 screenPoint);
    void Drag(float2 screenPoint);
    void EndDrag(float2 screenPoint);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float PageSize() const;  // layout units
    void PlacePages();

    int _page = 0;
    float _scroll = 0;  // in pages: the page index when resting
    bool _dragging = false;
    float2 _dragStart{0, 0};  // screen pixels
    float _dragScrollStart = 0;
    double _dragStartTime = 0;
    Tween _snap;
};

}  // namespace shoal
