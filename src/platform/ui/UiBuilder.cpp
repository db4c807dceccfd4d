/*
 * Builds UI elements in code, each as a game object with a RectTransform and the component asked
 * for. The UiAnchors helpers describe a placement, CreateElement makes the object and applies it,
 * and the larger builders stack on top: a button is an image plus a component and an optional
 * text, a toggle is two nested images. The returned references point to components that belong to
 * their game objects, so callers adjust them but do not delete them.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiAtlas.h"

namespace shoal {
namespace {

void Apply(RectTransform& rt, const UiAnchors& a) {
    rt.anchorMin = a.min;
    rt.anchorMax = a.max;
    rt.pivot = a.pivot;
    rt.anchoredPosition = a.position;
    rt.sizeDelta = a.size;
}

void ApplySprite(Image& image, std::string_view sprite) {
    image.SetSprite(sprite);
    // The type changes only for a sprite that was found and is sliced; otherwise the image keeps
    // the type it had.
    if (image.sprite() != nullptr && image.sprite()->sliced()) image.type = Image::Type::Sliced;
}

}  // namespace

UiAnchors UiAnchors::Stretch(float inset) {
    UiAnchors a;
    a.min = {0, 0};
    a.max = {1, 1};
    // With the anchors on the parent's corners, the size is relative to the parent. An inset of 8
    // gives -16 on each axis, so a 200 by 100 parent holds a 184 by 84 element, and the default
    // centre pivot splits the difference evenly.
    a.size = {-2 * inset, -2 * inset};
    return a;
}

UiAnchors UiAnchors::At(float2 anchor, float2 size, float2 position) {
    UiAnchors a;
    a.min = a.max = anchor;
    a.pivot = {0.5f, 0.5f};
    a.position = position;
    a.size = size;
    return a;
}

UiAnchors UiAnchors::Row(float anchorY, float height, float y, float sideInset) {
    UiAnchors a;
    a.min = {0, anchorY};
    a.max = {1, anchorY};
    // The pivot follows the anchor, so a row at 1 hangs down from the top edge and a row at 0
    // stands on the bottom one. Width is relative and height is absolute: a side inset of 20 under
    // a 1080-wide parent leaves 1040.
    a.pivot = {0.5f, anchorY};
    a.position = {0, y};
    a.size = {-2 * sideInset, height};
    return a;
}

Canvas& UiBuilder::CreateCanvas(std::string name, GameObject* parent, float2 referenceResolution, int sortingOrder) {
    GameObject& object = GameObject::Create(std::move(name), parent != nullptr ? &parent->transform() : nullptr);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = referenceResolution;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// The common first step of the other element builders, which reach the new object through the
// returned rectangle and add their component to it.
RectTransform& UiBuilder::CreateElement(std::string name, GameObject& parent, const UiAnchors& anchors) {
    GameObject& object = GameObject::Create(std::move(name), &parent.transform());
    RectTransform& rt = object.AddComponent<RectTransform>();
    Apply(rt, anchors);
    return rt;
}

Panel& UiBuilder::CreatePanel(std::string name, GameObject& parent, const UiAnchors& anchors, float alpha) {
    Panel& panel = CreateElement(std::move(name), parent, anchors).gameObject().AddComponent<Panel>();
    panel.alpha = alpha;
    return panel;
}

Image& UiBuilder::CreateImage(std::string name, GameObject& parent, const UiAnchors& anchors, std::string_view sprite,
                              Color color) {
    Image& image = CreateElement(std::move(name), parent, anchors).gameObject().AddComponent<Image>();
    ApplySprite(image, sprite);
    image.color = color;
    return image;
}

Image& UiBuilder::CreateFilledImage(std::string name, GameObject& parent, const UiAnchors& anchors,
                                    std::string_view sprite, Image::FillMethod method, float fillAmount, Color color) {
    Image& image = CreateImage(std::move(name), parent, anchors, sprite, color);
    // Set after CreateImage, which may have chosen Sliced for the sprite; in the other order the
    // fill type would be lost.
    image.type = Image::Type::Filled;
    image.fillMethod = method;
    image.fillOrigin = method == Image::FillMethod::Radial360 ? 2 : 0;
    image.SetFillAmount(fillAmount);
    // A fill is only for show, so it is taken out of pointer hits, unlike an image from
    // CreateImage.
    image.raycastTarget = false;
    return image;
}

Text& UiBuilder::CreateText(std::string name, GameObject& parent, const UiAnchors& anchors, std::string text,
                            float fontSize, Color color, TextAnchor alignment) {
    Text& t = CreateElement(std::move(name), parent, anchors).gameObject().AddComponent<Text>();
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.color = color;
    t.alignment = alignment;
    return t;
}

Button& UiBuilder::CreateButton(std::string name, GameObject& parent, const UiAnchors& anchors, std::string_view sprite,
                                std::string label, float labelSize, Color color) {
    Image& image = CreateImage(std::move(name), parent, anchors, sprite, color);
    Button& button = image.gameObject().AddComponent<Button>();
    // The image sits on the button's own object, so the tint and the press scale act on the same
    // rectangle, and the label moves with it as a child.
    button.targetGraphic = &image;
    if (!label.empty()) {
        // Text turns its raycastTarget off in its constructor, so the label leaves presses to the
        // image behind it.
        CreateText("Text", image.gameObject(), UiAnchors::Stretch(8), std::move(label), labelSize);
    }
    return button;
}

Toggle& UiBuilder::CreateToggle(std::string name, GameObject& parent, const UiAnchors& anchors, bool on,
                                ToggleGroup* group) {
    RectTransform& root = CreateElement(std::move(name), parent, anchors);
    Image& box = CreateImage("Background", root.gameObject(), UiAnchors::Stretch(), "toggle_off");
    Image& mark = CreateImage("Checkmark", box.gameObject(), UiAnchors::Stretch(), "toggle_on");
    mark.raycastTarget = false;
    Toggle& toggle = root.gameObject().AddComponent<Toggle>();
    // Has to be set by hand: the root carries no graphic, and Selectable's fallback searches only
    // its own object.
    toggle.targetGraphic = &box;
    toggle.checkmark = &mark.gameObject();
    // The checkmark is assigned before this call so that SetIsOn can show or hide it, and
    // listeners are not told about the starting state.
    toggle.SetIsOn(on, false);
    // Comes after the state is set, so a toggle that starts on switches the other members off as
    // it joins.
    toggle.SetGroup(group);
    mark.gameObject().SetActive(on);
    return toggle;
}

ScrollView& UiBuilder::CreateScrollView(std::string name, GameObject& parent, const UiAnchors& anchors) {
    // A clear image catches drags that start between a page's elements.
    Image& viewport = CreateImage(std::move(name), parent, anchors, {}, Color(1, 1, 1, 0));
    // Image, mask and scroll view share the viewport object, while the content is its child, so
    // the content can move without taking the clipping area along.
    viewport.gameObject().AddComponent<RectMask>();
    RectTransform& content = CreateElement("Content", viewport.gameObject(), UiAnchors::Stretch());
    ScrollView& scroll = viewport.gameObject().AddComponent<ScrollView>();
    scroll.content = &content;
    return scroll;
}

}  // namespace shoal
