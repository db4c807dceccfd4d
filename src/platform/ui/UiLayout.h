#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"

namespace shoal {

// A screen's elements as data: data/ui/<name>.json holds one element, with its children nested,
// and Build makes the objects through UiBuilder. Screen code then finds elements by name and
// binds behaviour to them; the layout itself has none.
//
// An element is a JSON object. Every field is optional and has the default given here:
//   kind      "canvas" | "element" | "panel" | "image" | "filled" | "text" | "button" | "toggle" | "scroll"
//             ("element": a bare rectangle)
//   name      the object's name (the kind); Find uses it
//   active    false: built hidden (true)
//   stretch   n: fill the parent, n units in from every edge; the fields below still apply after it
//   anchor    [x, y]: anchorMin and anchorMax at once ([0.5, 0.5])
//   anchorMin, anchorMax, pivot ([0.5, 0.5]), position ([0, 0]), size ([100, 100])
//   children  [elements]: built inside this one (a scroll view's go into its "Content")
// Canvas:     referenceResolution ([1080, 1920]), sortingOrder (0)
// Panel:      alpha (1), interactable (true), blocksRaycasts (true)
// Graphics (image, filled, text, button):
//             color: a palette name (UiPalette) ("white"); alpha (1) multiplies its opacity;
//             raycast: whether it catches presses (the kind's own default)
// Image:      sprite: a UI atlas name (none: a plain rectangle)
// Filled:     sprite, fill "horizontal" | "vertical" | "radial" ("horizontal"), fillAmount (0)
// Text:       text (""), fontSize (30), align "UpperLeft" … "MiddleCenter" … "LowerRight"
//             ("MiddleCenter"), bold (false), wrap (true), richText (true)
// Button:     sprite ("button"), label (none), labelSize (40), labelColor ("white")
// Toggle:     on (false)
// Scroll:     horizontal (true)
//
// Bad data never throws: a field of the wrong type, an unknown colour, kind, alignment or sprite
// takes its default with one log line "[ui] layout <name>: ..."; a missing or broken file builds
// nothing with one line.
class UiLayout {
public:
    // Builds data/ui/<name>.json under `parent` (nullptr: a root canvas).
    static UiLayout Build(std::string_view name, GameObject* parent = nullptr);
    // Builds from a JSON text; `name` names the layout in log lines.
    static UiLayout BuildFromText(std::string_view name, std::string_view json, GameObject* parent = nullptr);

    // Elements are objects of the scene: the pointers below hold while those objects live.
    const std::string& name() const { return _name; }
    // The outermost element (nullptr when nothing was built).
    GameObject* root() const { return _root; }
    bool empty() const { return _root == nullptr; }

    // An element by its name (the first of that name, in build order) or by a path of names
    // from the root's children ("Progress/Track"); nullptr, with a log line, when there is none.
    GameObject* FindObject(std::string_view name) const;
    // The element's component of type T (or the object itself); nullptr, logged, when missing.
    template <typename T>
    T* Find(std::string_view name) const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return FindObject(name);
        } else {
            GameObject* object = FindObject(name);
            T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
            if (object != nullptr && component == nullptr) ReportWrongType(name);
            return component;
        }
    }

private:
    friend class UiLayoutReader;
    void ReportWrongType(std::string_view name) const;

    std::string _name;
    GameObject* _root = nullptr;
    std::vector<std::pair<std::string, GameObject*>> _elements;  // declared names, in build order
};

}  // namespace shoal
