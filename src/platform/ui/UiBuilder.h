#pragma once

#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace shoal {

class Button;
class Canvas;
class GameObject;
class Panel;
class RectTransform;
class ScrollView;
class Toggle;
class ToggleGroup;

// Where an element sits in its parent (see RectTransform).
struct UiAnchors {
    float2 min{0.5f, 0.5f};
    float2 max{0.5f, 0.5f};
    float2 pivot{0.5f, 0.5f};
    float2 position{0, 0};  // anchoredPosition
    float2 size{100, 100};  // sizeDelta

    // Fills the parent, `inset` units in from every edge.
    static UiAnchors Stretch(float inset = 0);
    // A fixed size around a point of the parent (anchor (0.5, 0.5): its centre; (0.5, 1): top middle).
    static UiAnchors At(float2 anchor, float2 size, float2 position = {0, 0});
    static UiAnchors Center(float2 size, float2 position = {0, 0}) { return At({0.5f, 0.5f}, size, position); }
    // Full width, `height` tall, at `anchorY` of the parent (0 bottom, 1 top), pivot on that edge.
    static UiAnchors Row(float anchorY, float height, float y = 0, float sideInset = 0);
};

// One call per element: creates the object under `parent` with its RectTransform and component.
class UiBuilder {
public:
    // A canvas object (its own root unless a parent is given).
    static Canvas& CreateCanvas(std::string name, GameObject* parent = nullptr,
                                float2 referenceResolution = {1080, 1920}, int sortingOrder = 0);
    // A bare rectangle (a container).
    static RectTransform& CreateElement(std::string name, GameObject& parent, const UiAnchors& anchors);
    // A group with an opacity; hidden or shown as one.
    static Panel& CreatePanel(std::string name, GameObject& parent, const UiAnchors& anchors, float alpha = 1);
    // An image of an atlas sprite (empty name: a plain rectangle); sliced sprites are drawn sliced.
    static Image& CreateImage(std::string name, GameObject& parent, const UiAnchors& anchors,
                              std::string_view sprite = {}, Color color = {1, 1, 1, 1});
    // An image shown in part: `fillAmount` of it from the left (Horizontal) or clockwise from the top (Radial360).
    static Image& CreateFilledImage(std::string name, GameObject& parent, const UiAnchors& anchors,
                                    std::string_view sprite, Image::FillMethod method, float fillAmount = 0,
                                    Color color = {1, 1, 1, 1});
    static Text& CreateText(std::string name, GameObject& parent, const UiAnchors& anchors, std::string text,
                            float fontSize = 30, Color color = {1, 1, 1, 1},
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A button with an image of `sprite` and, for a non-empty label, a child text "Text".
    static Button& CreateButton(std::string name, GameObject& parent, const UiAnchors& anchors,
                                std::string_view sprite = "button", std::string label = {}, float labelSize = 40,
                                Color color = {1, 1, 1, 1});
    // A box ("Background") with a check mark ("Checkmark") shown while on.
    static Toggle& CreateToggle(std::string name, GameObject& parent, const UiAnchors& anchors, bool on = false,
                                ToggleGroup* group = nullptr);
    // A clipping viewport with a child "Content"; pages are added under the content.
    static ScrollView& CreateScrollView(std::string name, GameObject& parent, const UiAnchors& anchors);
};

}  // namespace shoal
