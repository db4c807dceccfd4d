/*
 * Builds UI trees from JSON text or from the data directory, then checks both the resulting
 * objects and the exact log lines written on the way. The fixture loads a two-colour palette and
 * captures the log into a vector that the tests compare in full, so an unexpected message fails
 * them just as a missing one does. One input text is well formed, one is full of wrong fields, and
 * a table holds inputs that must leave no object behind. The last test returns to the palette on
 * disk and builds the layouts found there under one host canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPalette.h"

namespace shoal {
namespace {

// A small screen with every kind of element, two levels deep.
constexpr const char* kFixture = R"({
  "kind": "canvas", "name": "Root", "referenceResolution": [1280, 720], "sortingOrder": 3,
  "children": [
    {"kind": "panel", "name": "Box", "stretch": 10, "alpha": 0.5, "children": [
      {"kind": "image", "name": "Icon", "anchor": [0, 1], "pivot": [0, 1], "size": [64, 32], "position": [5, -5],
       "sprite": "panel", "color": "sea", "alpha": 0.5},
      {"kind": "text", "name": "Label", "text": "你好", "fontSize": 48, "color": "gold", "align": "LowerRight"},
      {"kind": "button", "name": "Go", "label": "走", "labelSize": 50, "labelColor": "gold"},
      {"kind": "filled", "name": "Bar", "sprite": "progress_fill", "fill": "radial", "fillAmount": 0.25}
    ]},
    {"kind": "scroll", "name": "Pages", "children": [{"name": "Page1"}, {"name": "Page2"}]},
    {"kind": "toggle", "name": "Sound", "on": true},
    {"kind": "panel", "name": "Hidden", "active": false}
  ]
})";

// The same kinds of field, each one wrong.
constexpr const char* kBroken = R"({
  "kind": "canvas", "name": "Root",
  "children": [
    {"kind": "text", "name": "Label", "fontSize": "big", "color": "seaweed", "align": "Centre", "bold": 1},
    {"kind": "image", "name": "Icon", "sprite": "no_such_sprite", "size": "wide", "colour": "sea"},
    {"kind": "widget", "name": "Odd", "children": [{"kind": "text", "name": "Inside"}, 7]},
    {"kind": "button", "name": "Label"}
  ]
})";

// Colours in these tests come from the small palette in SetUp, so editing the game's own palette
// file leaves their expectations alone.
class UiLayoutDataTest : public testing::UiFixture {
protected:
    // Order matters: ResetAll discards a loaded palette, so Load has to follow it. The capture
    // goes in last, which keeps messages from the set-up itself out of lines.
    void SetUp() override {
        UiFixture::SetUp();
        Services::ResetAll();
        UiPalette::Load(R"({"sea": "#44AFF2", "gold": "#FFA100"})");
        // The view is copied into a string because it need not stay valid after the callback. The
        // lambda holds this, so the capture has to be removed before the fixture is destroyed.
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    // Undoes SetUp in reverse. The capture is dropped first, so nothing logged by the resets is
    // added to lines, and ResetAll then discards the test palette before the next test.
    void TearDown() override {
        Log::SetCapture({});
        Services::ResetAll();
        UiFixture::TearDown();
    }
    // Captured messages in the order they were written; the bool that comes with a line is
    // ignored.
    std::vector<std::string> lines;
};

TEST_F(UiLayoutDataTest, BuildsTheNestedTreeAndFindsElementsByNameOrPath) {
    const UiLayout layout = UiLayout::BuildFromText("fixture", kFixture);
    ASSERT_NE(layout.root(), nullptr);
    // Checked straight after the build, so a complaint about the layout is not confused with one
    // from the lookups below.
    EXPECT_EQ(lines, std::vector<std::string>{});

    auto* canvas = layout.root()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->referenceResolution, float2(1280, 720));
    EXPECT_EQ(canvas->sortingOrder, 3);

    Panel* box = layout.Find<Panel>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->alpha, 0.5f);
    // With stretched anchors sizeDelta is added to the parent's size, so an inset of 10 on both
    // sides gives -20 per axis: 1280x720 becomes 1260x700.
    EXPECT_EQ(box->GetComponent<RectTransform>()->sizeDelta, float2(-20, -20));

    Image* icon = layout.Find<Image>("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->gameObject().transform().parent(), &box->gameObject().transform());
    EXPECT_EQ(icon->spriteName(), "panel");
    // The palette gives the RGB part and the element's own "alpha" the last channel. Box's alpha
    // of 0.5 is not multiplied in here; it stays on the panel.
    EXPECT_EQ(icon->color, Color(0x44 / 255.0f, 0xAF / 255.0f, 0xF2 / 255.0f, 0.5f));
    const RectTransform& rt = icon->rectTransform();
    // A single "anchor" pair sets both anchorMin and anchorMax, so the icon keeps a fixed size
    // instead of stretching.
    EXPECT_EQ(rt.anchorMin, float2(0, 1));
    EXPECT_EQ(rt.anchorMax, float2(0, 1));
    EXPECT_EQ(rt.pivot, float2(0, 1));
    EXPECT_EQ(rt.anchoredPosition, float2(5, -5));
    EXPECT_EQ(rt.sizeDelta, float2(64, 32));
    // A path starts below the root, without "Root/", and leads to the same object as the bare
    // name.
    EXPECT_EQ(layout.Find<Image>("Box/Icon"), icon);

    Text* label = layout.Find<Text>("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "你好");
    EXPECT_FLOAT_EQ(label->fontSize(), 48);
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);

    Button* go = layout.Find<Button>("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Image>()->spriteName(), "button");  // the button's own default
    // The button's label is a child object named "Text", so "labelSize" and "labelColor" end up
    // there and not on the button.
    Text* goLabel = layout.Find<Text>("Box/Go/Text");
    ASSERT_NE(goLabel, nullptr);
    EXPECT_EQ(goLabel->text(), "走");
    EXPECT_EQ(goLabel->color, *UiPalette::Find("gold"));
    EXPECT_FLOAT_EQ(goLabel->fontSize(), 50);

    Image* bar = layout.Find<Image>("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type, Image::Type::Filled);
    // The word "radial" stands for the full-circle method.
    EXPECT_EQ(bar->fillMethod, Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);

    // A scroll view's children are its pages, under its content.
    ScrollView* pages = layout.Find<ScrollView>("Pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->content->gameObject().transform().children().size(), 2u);
    // The pages have no "kind" in the JSON, so they are looked up as plain objects. Leaving the
    // kind out is no error: the log is still empty below.
    EXPECT_EQ(layout.Find<GameObject>("Page2")->transform().parent(), &pages->content->gameObject().transform());

    ASSERT_NE(layout.Find<Toggle>("Sound"), nullptr);
    EXPECT_TRUE(layout.Find<Toggle>("Sound")->isOn());
    // An inactive element is built like the others and can still be found by name.
    EXPECT_FALSE(layout.Find<GameObject>("Hidden")->activeSelf());
    // Checked again after the lookups: a successful Find writes nothing.
    EXPECT_EQ(lines, std::vector<std::string>{});

    // Asking for what is not there, or not of that kind, answers nothing and says so.
    EXPECT_EQ(layout.Find<Button>("Label"), nullptr);
    EXPECT_EQ(layout.Find<GameObject>("Nope"), nullptr);
    // "Label" exists but is a text, so asking for a Button gives a different message from a name
    // that is absent. Comparing the whole vector also fixes the order and rules out further lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"[ui] layout fixture: \"Label\" is not the kind of element asked for",
                                               "[ui] layout fixture: no element \"Nope\""}));
}

// A bad field must not stop the build: the element is still made, the field falls back, and the
// message names the layout, the element and the value used instead.
TEST_F(UiLayoutDataTest, EveryBadFieldTakesItsDefaultWithOneLogLine) {
    const UiLayout layout = UiLayout::BuildFromText("broken", kBroken);
    ASSERT_NE(layout.root(), nullptr);

    // Two elements carry this name. Find returns the text because it comes first; had the later
    // button won, this lookup would give null.
    Text* label = layout.Find<Text>("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->fontSize(), 30);
    EXPECT_EQ(label->color, Color(1, 1, 1, 1));
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    // The JSON says 1, which is not taken as true: only a real boolean counts.
    EXPECT_FALSE(label->bold);

    Image* icon = layout.Find<Image>("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->spriteName(), "");  // a plain rectangle
    EXPECT_EQ(icon->sprite(), nullptr);
    // A size that is not a pair falls back to 100 by 100 as a whole.
    EXPECT_EQ(icon->rectTransform().sizeDelta, float2(100, 100));

    // An unknown kind is a bare element and keeps its children.
    GameObject* odd = layout.Find<GameObject>("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetComponent<Graphic>(), nullptr);
    // The child list of "Odd" also holds the number 7. That entry is skipped with a message while
    // its sibling "Inside" is still built.
    EXPECT_NE(layout.Find<Text>("Odd/Inside"), nullptr);

    const std::vector<std::string> expected = {
        "[ui] layout broken: Label: \"fontSize\" should be a number; using 30",
        "[ui] layout broken: Label: unknown colour \"seaweed\" in \"color\"; using white",
        "[ui] layout broken: Label: \"align\" is not one of its words; using \"MiddleCenter\"",
        "[ui] layout broken: Label: \"bold\" should be true or false; using false",
        "[ui] layout broken: Icon: unknown field \"colour\" for kind \"image\"; ignored",
        "[ui] layout broken: Icon: \"size\" should be [x, y]; using [100, 100]",
        "[ui] layout broken: Icon: no sprite \"no_such_sprite\"; drawn as a plain rectangle",
        "[ui] layout broken: Odd: unknown kind \"widget\"; built as a bare element",
        "[ui] layout broken: Odd: a child that is not an element; skipped",
        "[ui] layout broken: Label: the name is used twice; Find gives the first",
    };
    // Checks that a line occurs exactly once but not where, so the order in which fields are read
    // may change without breaking the test.
    for (const std::string& line : expected) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    // The expected lines are distinct and were each found once, so equal sizes mean nothing else
    // was logged.
    EXPECT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
}

// These failures concern the layout as a whole, so there is no default to fall back on: the result
// is empty, the world has no objects and one line gives the reason.
TEST_F(UiLayoutDataTest, AMissingOrBrokenLayoutBuildsNothingAndSaysSoOnce) {
    const struct {
        const char* label;
        const char* json;  // nullptr: read the (missing) file
        const char* line;
    } cases[] = {
        {"no file", nullptr, "[ui] layout no_such_screen: no ui/no_such_screen in the data; nothing built"},
        {"not JSON", "{\"kind\": ", "[ui] layout no_such_screen: not a JSON object; nothing built"},
        {"not an object", "[1, 2]", "[ui] layout no_such_screen: not a JSON object; nothing built"},
        {"no parent for a panel", "{\"kind\": \"panel\", \"name\": \"P\"}",
         "[ui] layout no_such_screen: P: a panel needs a parent; nothing built"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        lines.clear();
        // Empties the world before the build, so the object count below covers this case alone.
        World::Reset();
        const UiLayout layout =
            c.json != nullptr ? UiLayout::BuildFromText("no_such_screen", c.json) : UiLayout::Build("no_such_screen");
        EXPECT_TRUE(layout.empty());
        // For the parentless panel this also shows that no half-built object stays in the world.
        EXPECT_EQ(World::Current().ObjectCount(), 0u);
        // Find on an empty layout returns null silently; a message from it would be a second line
        // and fail the comparison below.
        EXPECT_EQ(layout.Find<Button>("Start"), nullptr);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
}

// Every layout the game ships builds with no log line: a typo in data/ui fails here.
TEST_F(UiLayoutDataTest, EveryLayoutOfTheGameBuildsWithoutAComplaint) {
    Services::ResetAll();  // the game's own palette
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(Resources::DataDirectory() / "ui")) {
        const std::string name = file.path().stem().string();
        // The palette lies in the same directory but is not a layout. The stem is what Build
        // takes: "menu.json" gives "menu".
        if (file.path().extension() == ".json" && name != "palette") names.push_back(name);
    }
    // Guards against a hollow pass: with an empty or wrong directory the build loop below would
    // have nothing to check.
    for (const char* shipped : {"game", "menu", "splash"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), shipped), 1) << shipped;
    }
    // Gives the layouts a parent, since one whose root is a panel cannot be built without it.
    GameObject& host = UiBuilder::CreateCanvas("Host").gameObject();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(UiLayout::Build(name, &host).empty());
    }
    // Read after the loop, so complaints from the different layouts show up together.
    EXPECT_EQ(lines, std::vector<std::string>{});
}

}  // namespace
}  // namespace shoal
