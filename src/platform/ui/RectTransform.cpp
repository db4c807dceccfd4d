#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace shoal {

// The anchors' span is set by the parent; offsets are what lies beyond it at each corner.
float2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}
float2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (float2(1, 1) - pivot);
}

void RectTransform::SetOffsetMin(float2 offset) {
    const float2 max = offsetMax();
    sizeDelta = max - offset;
    anchoredPosition = offset + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(float2 offset) {
    const float2 min = offsetMin();
    sizeDelta = offset - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::SetAnchors(float2 min, float2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetSize(float2 size) {
    const float2 parentSpan = _localRect.size() - sizeDelta;  // the anchors' span at the last layout
    sizeDelta = anchorMin == anchorMax ? size : size - parentSpan;
}

UiRect RectTransform::ScreenRect() const {
    if (_canvas == nullptr) return {};
    return _canvas->ToScreen(_canvasRect);
}

}  // namespace shoal
