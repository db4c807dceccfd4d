/*
 * Turns a JSON description of a screen into scene objects. The text comes from the resources or
 * straight from the caller and is parsed without exceptions; a reader then walks the tree from the
 * outermost element down, wrapping each JSON object in a typed accessor that logs bad values and
 * puts defaults in their place. The kind word selects a table row, which drives both the check for
 * unknown fields and the builder call. Named elements are collected in the layout during the walk,
 * and afterwards the JSON is dropped: the layout keeps names and object pointers.
 */
#include "platform/ui/UiLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LangText.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"

namespace shoal {

using nlohmann::json;

namespace {

enum class Kind { Canvas, Element, Panel, Image, Filled, Text, Button, Toggle, Scroll };

// One row per kind: the word used in the JSON and the extra fields that Make reads for it. A field
// newly read in Make must be listed here as well, or CheckKnown reports it as ignored although it
// takes effect.
struct KindInfo {
    Kind kind;
    std::string_view word;
    std::vector<std::string_view> fields;  // besides the common ones
};

constexpr std::string_view kCommonFields[] = {"kind", "name", "active", "children"};
constexpr std::string_view kRectFields[] = {"stretch", "anchor", "anchorMin", "anchorMax", "pivot", "position", "size"};

const std::array<KindInfo, 9>& Kinds() {
    static const std::array<KindInfo, 9> kinds = {{
        {Kind::Canvas, "canvas", {"referenceResolution", "sortingOrder"}},
        {Kind::Element, "element", {}},
        {Kind::Panel, "panel", {"alpha", "interactable", "blocksRaycasts"}},
        {Kind::Image, "image", {"sprite", "color", "alpha", "raycast"}},
        {Kind::Filled, "filled", {"sprite", "color", "alpha", "raycast", "fill", "fillAmount"}},
        {Kind::Text, "text", {"text", "fontSize", "color", "alpha", "raycast", "align", "bold", "wrap", "richText"}},
        {Kind::Button, "button", {"sprite", "color", "alpha", "raycast", "label", "labelSize", "labelColor"}},
        {Kind::Toggle, "toggle", {"on"}},
        {Kind::Scroll, "scroll", {"horizontal"}},
    }};
    return kinds;
}

// The match is case-sensitive. Element relies on "element" being in the table, as it uses that row
// without a null check.
const KindInfo* FindKind(std::string_view word) {
    for (const KindInfo& info : Kinds()) {
        if (info.word == word) return &info;
    }
    return nullptr;
}

template <typename E>
struct Choice {
    std::string_view word;
    E value;
};

constexpr Choice<TextAnchor> kAlignments[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

constexpr Choice<Image::FillMethod> kFillMethods[] = {
    {"horizontal", Image::FillMethod::Horizontal},
    {"vertical", Image::FillMethod::Vertical},
    {"radial", Image::FillMethod::Radial360},
};

// Deeper trees are a broken file, not a screen.
constexpr int kMaxDepth = 32;

// Typed reads of one element's fields: a value of the wrong type is reported once and replaced by
// the default.
class Fields {
public:
    // Keeps a reference to the JSON and a view of the layout's name, so both must outlive this
    // object; the element's name is its own copy.
    Fields(const json& element, std::string_view layout, std::string elementName)
        : _json(element), _layout(layout), _element(std::move(elementName)) {}

    void Warn(std::string_view what) const {
        Log::Warning(fmt::format("[ui] layout {}: {}: {}", _layout, _element, what));
    }

    // True also for a field whose value is JSON null; the typed reads then report it as a wrong
    // type instead of treating it as absent.
    bool Has(std::string_view key) const { return _json.contains(key); }

    float Number(std::string_view key, float fallback) const {
        const json* value = Get(key);
        if (value == nullptr) return fallback;
        if (value->is_number()) return value->get<float>();
        WrongType(key, "a number", fmt::format("{}", fallback));
        return fallback;
    }

    bool Flag(std::string_view key, bool fallback) const {
        const json* value = Get(key);
        if (value == nullptr) return fallback;
        if (value->is_boolean()) return value->get<bool>();
        WrongType(key, "true or false", fallback ? "true" : "false");
        return fallback;
    }

    std::string String(std::string_view key, std::string_view fallback) const {
        const json* value = Get(key);
        if (value == nullptr) return std::string(fallback);
        if (value->is_string()) return value->get<std::string>();
        WrongType(key, "a text", fmt::format("\"{}\"", fallback));
        return std::string(fallback);
    }

    float2 Pair(std::string_view key, float2 fallback) const {
        const json* value = Get(key);
        if (value == nullptr) return fallback;
        if (value->is_array() && value->size() == 2 && (*value)[0].is_number() && (*value)[1].is_number()) {
            return {(*value)[0].get<float>(), (*value)[1].get<float>()};
        }
        WrongType(key, "[x, y]", fmt::format("[{}, {}]", fallback.x, fallback.y));
        return fallback;
    }

    // A palette colour by name, white when none is given (times the element's "alpha" when `withAlpha`).
    Color PaletteColor(std::string_view key, bool withAlpha = true) const {
        Color color(1, 1, 1, 1);
        if (Has(key)) {
            // A value that is not a text is logged by String, which then yields "white". The
            // is_string test further down keeps that case from being logged a second time as an
            // unknown colour. Find is used rather than Get so that the warning can name the layout
            // and element.
            const std::string name = String(key, "white");
            if (const auto named = UiPalette::Find(name)) {
                color = *named;
            } else if (Get(key)->is_string()) {
                Warn(fmt::format("unknown colour \"{}\" in \"{}\"; using white", name, key));
            }
        }
        // Multiplies instead of replacing: a palette colour with opacity 0.8 and an "alpha" of 0.5
        // gives 0.4.
        if (withAlpha) color.a *= Number("alpha", 1);
        return color;
    }

    // An atlas sprite by name; an unknown one is left out, so the element draws a plain rectangle.
    std::string Sprite(std::string_view fallback) const {
        std::string sprite = String("sprite", fallback);
        // An empty name means no sprite and passes without a lookup. A fallback such as the
        // button's is looked up too, so it is also dropped with a warning when the atlas lacks it.
        if (!sprite.empty() && UiAtlas::Default().Find(sprite) == nullptr) {
            Warn(fmt::format("no sprite \"{}\"; drawn as a plain rectangle", sprite));
            sprite.clear();
        }
        return sprite;
    }

    template <typename E, size_t N>
    E Pick(std::string_view key, const Choice<E> (&choices)[N], E fallback) const {
        const json* value = Get(key);
        if (value == nullptr) return fallback;
        if (value->is_string()) {
            const std::string word = value->get<std::string>();
            for (const Choice<E>& c : choices) {
                if (c.word == word) return c.value;
            }
        }
        // Both a non-text value and an unknown word end here. The fallback's word is looked up by
        // value, so "fill": "diagonal" logs that "horizontal" is used.
        std::string fallbackWord;
        for (const Choice<E>& c : choices) {
            if (c.value == fallback) fallbackWord = c.word;
        }
        Warn(fmt::format("\"{}\" is not one of its words; using \"{}\"", key, fallbackWord));
        return fallback;
    }

    UiAnchors Anchors() const {
        UiAnchors a;
        // The order matters: the general fields come first, and each later one takes the value so
        // far as its default. With "anchor": [0, 1] and "anchorMax": [1, 1], min and max both
        // become (0, 1), then max alone moves to (1, 1), which spans the parent's top edge.
        if (Has("stretch")) a = UiAnchors::Stretch(Number("stretch", 0));
        if (Has("anchor")) a.min = a.max = Pair("anchor", a.min);
        a.min = Pair("anchorMin", a.min);
        a.max = Pair("anchorMax", a.max);
        a.pivot = Pair("pivot", a.pivot);
        a.position = Pair("position", a.position);
        a.size = Pair("size", a.size);
        return a;
    }

    // One line per field this kind does not read (a typo would otherwise change nothing silently).
    void CheckKnown(const KindInfo& kind) const {
        if (!_json.is_object()) return;
        for (const auto& item : _json.items()) {
            const std::string& key = item.key();
            const auto known = [&](const auto& list) {
                return std::find(std::begin(list), std::end(list), key) != std::end(list);
            };
            // Make does not call Anchors for a canvas, so "size" or "pivot" on one is reported
            // like a typo.
            const bool rect = kind.kind != Kind::Canvas && known(kRectFields);
            if (!known(kCommonFields) && !known(kind.fields) && !rect) {
                Warn(fmt::format("unknown field \"{}\" for kind \"{}\"; ignored", key, kind.word));
            }
        }
    }

private:
    const json* Get(std::string_view key) const {
        const auto it = _json.find(key);
        return it == _json.end() ? nullptr : &*it;
    }
    void WrongType(std::string_view key, std::string_view expected, std::string_view fallback) const {
        Warn(fmt::format("\"{}\" should be {}; using {}", key, expected, fallback));
    }

    const json& _json;
    std::string_view _layout;
    std::string _element;
};

}  // namespace

// Builds one element and, depth first, its children.
class UiLayoutReader {
public:
    explicit UiLayoutReader(UiLayout& layout) : _layout(layout) {}

    // Reads, checks and builds one element, then calls itself for the children with the object
    // they belong under. Returns nullptr when nothing was built, which can happen for the
    // outermost element alone, because children are handed a parent that exists.
    GameObject* Element(const json& element, GameObject* parent, int depth) {
        const std::string label = element.is_object() && element.contains("name") && element["name"].is_string()
                                      ? element["name"].get<std::string>()
                                      : std::string("(unnamed)");
        const Fields fields(element, _layout.name(), label);
        const std::string kindWord = fields.String("kind", "element");
        const KindInfo* kind = FindKind(kindWord);
        if (kind == nullptr) {
            fields.Warn(fmt::format("unknown kind \"{}\"; built as a bare element", kindWord));
            // From here on it is treated as an element, so fields of the intended kind are
            // reported too: {"kind": "imge", "sprite": "x"} logs the unknown kind and then
            // "sprite" as unknown for "element".
            kind = FindKind("element");
        }
        fields.CheckKnown(*kind);
        // Without a "name" the object is called after its kind but is not entered in the layout's
        // list; such an element can still be reached by a path from the root.
        const bool named = fields.Has("name");
        const std::string name = fields.String("name", kind->word);
        // Must precede Make, whose cases other than Canvas dereference the parent.
        if (parent == nullptr && kind->kind != Kind::Canvas) {
            fields.Warn(fmt::format("a {} needs a parent; nothing built", kind->word));
            return nullptr;
        }

        auto [object, inner] = Make(*kind, fields, name, parent);
        // Entered before the children are built, so on a duplicate name a parent comes before its
        // descendants in the list.
        if (named) Remember(fields, name, *object);

        if (const auto children = element.find("children"); children != element.end()) {
            if (!children->is_array()) {
                fields.Warn("\"children\" should be a list of elements; none built");
            } else if (depth >= kMaxDepth) {
                // The outermost element has depth 0, so elements at depth 32 are still built, 33
                // levels in all, and it is their children that are left out.
                fields.Warn(fmt::format("nested deeper than {}; children not built", kMaxDepth));
            } else {
                for (const json& child : *children) {
                    if (!child.is_object()) {
                        fields.Warn("a child that is not an element; skipped");
                        continue;
                    }
                    Element(child, inner, depth + 1);
                }
            }
        }
        if (!fields.Flag("active", true)) object->SetActive(false);
        return object;
    }

private:
    // The element's object and the one its children go under.
    static std::pair<GameObject*, GameObject*> Make(const KindInfo& kind, const Fields& f, const std::string& name,
                                                    GameObject* parent) {
        switch (kind.kind) {
            case Kind::Canvas: {
                // The one kind that accepts a null parent, hence the pointer here and a reference
                // in the other cases. A fractional sorting order is cut towards zero: 2.7 becomes
                // 2.
                Canvas& canvas = UiBuilder::CreateCanvas(name, parent, f.Pair("referenceResolution", {1080, 1920}),
                                                         static_cast<int>(f.Number("sortingOrder", 0)));
                return Same(canvas.gameObject());
            }
            case Kind::Element: return Same(UiBuilder::CreateElement(name, *parent, f.Anchors()).gameObject());
            case Kind::Panel: {
                Panel& panel = UiBuilder::CreatePanel(name, *parent, f.Anchors(), f.Number("alpha", 1));
                panel.interactable = f.Flag("interactable", true);
                panel.blocksRaycasts = f.Flag("blocksRaycasts", true);
                return Same(panel.gameObject());
            }
            case Kind::Image: {
                Image& image =
                    UiBuilder::CreateImage(name, *parent, f.Anchors(), f.Sprite(""), f.PaletteColor("color"));
                return WithRaycast(image, f);
            }
            case Kind::Filled: {
                Image& image = UiBuilder::CreateFilledImage(name, *parent, f.Anchors(), f.Sprite(""),
                                                            f.Pick("fill", kFillMethods, Image::FillMethod::Horizontal),
                                                            f.Number("fillAmount", 0), f.PaletteColor("color"));
                return WithRaycast(image, f);
            }
            case Kind::Text: {
                Text& text = UiBuilder::CreateText(name, *parent, f.Anchors(), f.String("text", ""),
                                                   f.Number("fontSize", 30), f.PaletteColor("color"),
                                                   f.Pick("align", kAlignments, TextAnchor::MiddleCenter));
                text.bold = f.Flag("bold", false);
                text.wrap = f.Flag("wrap", true);
                text.richText = f.Flag("richText", true);
                if (Lang::HasChinese(text.text())) LangText::Attach(text, std::string(text.text()));
                return WithRaycast(text, f);
            }
            case Kind::Button: {
                Button& button =
                    UiBuilder::CreateButton(name, *parent, f.Anchors(), f.Sprite("button"), f.String("label", ""),
                                            f.Number("labelSize", 40), f.PaletteColor("color"));
                if (auto* label = button.gameObject().Find("Text")) {
                    if (auto* text = label->GetComponent<Text>()) {
                        // Passing false leaves out the element's "alpha": with "alpha": 0.5 the
                        // background fades while the label keeps its colour's own opacity.
                        if (f.Has("labelColor")) text->color = f.PaletteColor("labelColor", false);
                        if (Lang::HasChinese(text->text())) LangText::Attach(*text, std::string(text->text()));
                    }
                }
                if (auto* image = button.gameObject().GetComponent<Image>()) return WithRaycast(*image, f);
                return Same(button.gameObject());
            }
            case Kind::Toggle:
                return Same(UiBuilder::CreateToggle(name, *parent, f.Anchors(), f.Flag("on", false)).gameObject());
            case Kind::Scroll: {
                ScrollView& scroll = UiBuilder::CreateScrollView(name, *parent, f.Anchors());
                scroll.horizontal = f.Flag("horizontal", true);
                // The one kind whose two objects differ: lookups by name and "active" refer to the
                // view, while children are placed in its content.
                return {&scroll.gameObject(), &scroll.content->gameObject()};
            }
        }
        // Each case above returns, so this is reached only if a new Kind gets no case of its own;
        // it then becomes a bare element.
        return Same(UiBuilder::CreateElement(name, *parent, f.Anchors()).gameObject());
    }

    static std::pair<GameObject*, GameObject*> Same(GameObject& object) { return {&object, &object}; }

    static std::pair<GameObject*, GameObject*> WithRaycast(Graphic& graphic, const Fields& f) {
        // The present value serves as the default, so a layout without "raycast" keeps what the
        // builder chose.
        graphic.raycastTarget = f.Flag("raycast", graphic.raycastTarget);
        return Same(graphic.gameObject());
    }

    // Appends even when the name is taken; FindObject scans from the front, which is what makes
    // the first one win.
    void Remember(const Fields& fields, const std::string& name, GameObject& object) {
        auto& elements = _layout._elements;
        const bool taken =
            std::any_of(elements.begin(), elements.end(), [&](const auto& e) { return e.first == name; });
        if (taken) fields.Warn("the name is used twice; Find gives the first");
        elements.emplace_back(name, &object);
    }

    UiLayout& _layout;
};

UiLayout UiLayout::Build(std::string_view name, GameObject* parent) {
    const auto text = Resources::LoadText(fmt::format("ui/{}", name));
    if (!text) {
        Log::Warning(fmt::format("[ui] layout {}: no ui/{} in the data; nothing built", name, name));
        UiLayout layout;
        layout._name = std::string(name);
        return layout;
    }
    return BuildFromText(name, text->text, parent);
}

UiLayout UiLayout::BuildFromText(std::string_view name, std::string_view text, GameObject* parent) {
    UiLayout layout;
    layout._name = std::string(name);
    // The last argument turns exceptions off: malformed text yields a discarded value, tested next
    // together with valid JSON of another type, such as a list.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Warning(fmt::format("[ui] layout {}: not a JSON object; nothing built", name));
        return layout;
    }
    // The reader fills the layout's element list directly and is gone after this statement. The
    // stored pointers lead to scene objects, not into the layout, so returning it by value leaves
    // them valid.
    layout._root = UiLayoutReader(layout).Element(document, parent, 0);
    return layout;
}

GameObject* UiLayout::FindObject(std::string_view name) const {
    if (_root == nullptr) return nullptr;  // the missing layout has said so once
    // Declared names are compared whole before a path is tried, so an element actually named "A/B"
    // is found ahead of a child B of A.
    for (const auto& [elementName, object] : _elements) {
        if (elementName == name) return object;
    }
    // Not declared by name: a path from the root, or a part the builder adds ("Start/Text").
    if (GameObject* found = _root->Find(name)) return found;
    Log::Warning(fmt::format("[ui] layout {}: no element \"{}\"", _name, name));
    return nullptr;
}

void UiLayout::ReportWrongType(std::string_view name) const {
    Log::Warning(fmt::format("[ui] layout {}: \"{}\" is not the kind of element asked for", _name, name));
}

}  // namespace shoal
