/*
 * Animates alpha, colour, fill and layout values of UI elements by handing the tween engine a
 * getter and setter pair for each. The engine sees one shape of value, a float4, so the pairs pack
 * narrower values into it and unpack them again. Every public call goes through Linked, which
 * targets the element and ties the tween to its game object.
 */
#include "platform/ui/UiTweens.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"

namespace shoal {
namespace {

// A scalar travels in x with zeros in the other lanes, and its setter reads x alone. Fading a
// panel to 0.5 therefore has the end value (0.5, 0, 0, 0).
float4 GetPanelAlpha(void* o) {
    return float4(static_cast<Panel*>(o)->alpha, 0, 0, 0);
}
void SetPanelAlpha(void* o, const float4& v) {
    static_cast<Panel*>(o)->alpha = v.x;
}
float4 GetGraphicAlpha(void* o) {
    return float4(static_cast<Graphic*>(o)->color.a, 0, 0, 0);
}
// Writes alpha only, so red, green and blue can change by other means while a fade runs.
void SetGraphicAlpha(void* o, const float4& v) {
    static_cast<Graphic*>(o)->color.a = v.x;
}
float4 GetGraphicColor(void* o) {
    return static_cast<Graphic*>(o)->color;
}
// Writes alpha as well as the three colour channels, so a ColorTo and a Fade running on one
// graphic would both drive its alpha.
void SetGraphicColor(void* o, const float4& v) {
    static_cast<Graphic*>(o)->color = v;
}
float4 GetFill(void* o) {
    return float4(static_cast<Image*>(o)->fillAmount(), 0, 0, 0);
}
void SetFill(void* o, const float4& v) {
    static_cast<Image*>(o)->SetFillAmount(v.x);
}
float4 GetAnchorPos(void* o) {
    return float4(static_cast<RectTransform*>(o)->anchoredPosition, 0, 0);
}
// float2(v) keeps x and y; z and w are only padding.
void SetAnchorPos(void* o, const float4& v) {
    static_cast<RectTransform*>(o)->anchoredPosition = float2(v);
}
float4 GetAnchorMin(void* o) {
    return float4(static_cast<RectTransform*>(o)->anchorMin, 0, 0);
}
void SetAnchorMin(void* o, const float4& v) {
    static_cast<RectTransform*>(o)->anchorMin = float2(v);
}
float4 GetAnchorMax(void* o) {
    return float4(static_cast<RectTransform*>(o)->anchorMax, 0, 0);
}
void SetAnchorMax(void* o, const float4& v) {
    static_cast<RectTransform*>(o)->anchorMax = float2(v);
}
float4 GetSizeDelta(void* o) {
    return float4(static_cast<RectTransform*>(o)->sizeDelta, 0, 0);
}
void SetSizeDelta(void* o, const float4& v) {
    static_cast<RectTransform*>(o)->sizeDelta = float2(v);
}

// The address passed is that of the Component base, and the accessors cast a void* straight to the
// concrete type. The base must therefore start at the element's own address.
Tween Linked(Component& element, const TweenProperty& property, const float4& to, float duration) {
    return Tweens::Property(&element, property, to, duration).SetLink(element.gameObject());
}

}  // namespace

Tween UiTweens::Fade(Panel& panel, float to, float duration) {
    return Linked(panel, {GetPanelAlpha, SetPanelAlpha}, float4(to, 0, 0, 0), duration);
}

Tween UiTweens::Fade(Graphic& graphic, float to, float duration) {
    return Linked(graphic, {GetGraphicAlpha, SetGraphicAlpha}, float4(to, 0, 0, 0), duration);
}

Tween UiTweens::ColorTo(Graphic& graphic, const Color& to, float duration) {
    return Linked(graphic, {GetGraphicColor, SetGraphicColor}, to, duration);
}

Tween UiTweens::FillAmount(Image& image, float to, float duration) {
    return Linked(image, {GetFill, SetFill}, float4(to, 0, 0, 0), duration);
}

Tween UiTweens::AnchorPos(RectTransform& rect, float2 to, float duration) {
    return Linked(rect, {GetAnchorPos, SetAnchorPos}, float4(to, 0, 0), duration);
}

Tween UiTweens::AnchorMin(RectTransform& rect, float2 to, float duration) {
    return Linked(rect, {GetAnchorMin, SetAnchorMin}, float4(to, 0, 0), duration);
}

Tween UiTweens::AnchorMax(RectTransform& rect, float2 to, float duration) {
    return Linked(rect, {GetAnchorMax, SetAnchorMax}, float4(to, 0, 0), duration);
}

Tween UiTweens::SizeDelta(RectTransform& rect, float2 to, float duration) {
    return Linked(rect, {GetSizeDelta, SetSizeDelta}, float4(to, 0, 0), duration);
}

}  // namespace shoal
