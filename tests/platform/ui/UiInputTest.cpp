/*
 * Sends taps, drags, key presses and presses by name through the UI and checks which element
 * reacts. Input is queued on the harness and takes effect when a frame is stepped, and rectangles
 * are laid out while drawing, so a change in size shows one step later. The fixture builds a
 * canvas with a menu panel and two buttons that count their clicks, and the tests then change,
 * cover, disable or destroy these. Toggles and the scroll view are built by the tests that need
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiFixture.h"

namespace shoal {
namespace {

using testing::UiFixture;

// The button listeners write to the counters through `this`, so the buttons must not be clicked
// once the fixture is gone; the base TearDown clears the scene before that.
class UiInputTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The canvas has the size of the harness screen, 1280x720, so the numbers in these tests
        // can be read as pixels.
        canvas = &UiBuilder::CreateCanvas("Canvas", nullptr, {1280, 720});
        menu = &UiBuilder::CreatePanel("Menu", canvas->gameObject(), UiAnchors::Stretch());
        start = &UiBuilder::CreateButton("StartButton", menu->gameObject(), UiAnchors::Center({300, 100}, {0, 100}),
                                         "button", "开始");
        shop = &UiBuilder::CreateButton("ShopButton", menu->gameObject(), UiAnchors::Center({300, 100}, {0, -100}));
        start->SetOnClick([this] { ++starts; });
        shop->SetOnClick([this] { ++shops; });
        // The first frame lays the buttons out; the tests need their rectangles at once for taps
        // and hit tests.
        harness->Step();
    }

    Canvas* canvas = nullptr;
    Panel* menu = nullptr;
    Button* start = nullptr;
    Button* shop = nullptr;
    int starts = 0;
    int shops = 0;
};

TEST_F(UiInputTest, PressByNameClicksThatButtonOnly) {
    EXPECT_TRUE(harness->Press("Canvas/Menu/StartButton"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(shops, 0);
    // The path may leave out the canvas at its front.
    EXPECT_TRUE(harness->Press("Menu/ShopButton"));
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(harness->Text("Canvas/Menu/StartButton/Text"), "开始");
}

TEST_F(UiInputTest, HitTestingFollowsTheRectangleAndTheTopmostElement) {
    const UiRect r = harness->ScreenRect("Canvas/Menu/StartButton");
    harness->Tap({r.max.x + 2, r.center().y});  // just outside
    EXPECT_EQ(starts, 0);
    // Two pixels inside a corner still counts: the whole rectangle takes presses, not just the
    // area around the label.
    harness->Tap({r.max.x - 2, r.min.y + 2});  // just inside
    EXPECT_EQ(starts, 1);
    // A panel on top takes the press, unless it lets presses through.
    Panel& cover = UiBuilder::CreatePanel("Cover", canvas->gameObject(), UiAnchors::Stretch());
    // The cover is created after the menu and so lies on top of it. Being half transparent does
    // not let a press through.
    UiBuilder::CreateImage("Bg", cover.gameObject(), UiAnchors::Stretch(), {}, Color(0, 0, 0, 0.5f));
    EXPECT_FALSE(harness->Press("Canvas/Menu/StartButton"));
    EXPECT_EQ(starts, 1);
    // With this flag off, the panel and the image in it are passed over, and the button below is
    // hit again.
    cover.blocksRaycasts = false;
    EXPECT_TRUE(harness->Press("Canvas/Menu/StartButton"));
    EXPECT_EQ(starts, 2);
}

TEST_F(UiInputTest, ReleaseElsewhereDoesNotClickAndPressGivesFeedback) {
    const float2 at = harness->ScreenRect("Canvas/Menu/StartButton").center();
    harness->QueuePointer({PointerEvent::Type::Down, 0, at});
    harness->Step();
    EXPECT_TRUE(start->pressed());
    // The first step handled the press, this one draws the button at its smaller size. Without it
    // the rectangle would still be 300 wide.
    harness->Step();  // layout happens at draw
    EXPECT_LT(harness->ScreenRect("Canvas/Menu/StartButton").width(), 300);
    EXPECT_LT(start->targetGraphic->stateTint.r, 1);
    // The release is near the corner of the screen, far from the button, so it ends the press
    // without a click.
    harness->QueuePointer({PointerEvent::Type::Up, 0, {10, 10}});
    harness->Step();
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(start->pressed());
}

TEST_F(UiInputTest, NotInteractableButtonsAndPanelsIgnorePresses) {
    // Three ways to switch a button off follow: on the button itself, on the panel above it, and
    // by making the panel's object inactive. In each case Press reports false and nothing is
    // counted.
    start->SetInteractable(false);
    EXPECT_FALSE(harness->Press("Canvas/Menu/StartButton"));
    EXPECT_EQ(starts, 0);
    start->SetInteractable(true);
    menu->interactable = false;
    EXPECT_FALSE(harness->Press("Canvas/Menu/StartButton"));
    menu->interactable = true;
    menu->gameObject().SetActive(false);
    EXPECT_FALSE(harness->Press("Canvas/Menu/StartButton"));
    EXPECT_EQ(starts, 0);
}

// Presses by name (the bot's and a replay's) reach the button a tap on it would reach, and only
// one that a player could tap.
TEST_F(UiInputTest, ButtonsPressedByNameAreClickedLikeATap) {
    std::vector<std::string> pending;
    // The presses are made from a step inside the frame, not between frames. The step refers to
    // the local `pending`, so no frame may run after this test's body; TearDown resets the engine
    // without stepping.
    Engine::Phases().Add(FramePhase::Triggers, "press-by-name", StepOrder::Normal, [&](const FrameStep&) {
        for (const std::string& path : pending) Input::PressButton(path);
        pending.clear();
    });
    // Hands over the paths, runs one frame and returns how many clicks that frame caused on both
    // buttons together.
    const auto pressed = [&](std::vector<std::string> paths) {
        const int before = starts + shops;
        pending = std::move(paths);
        harness->Step();
        return starts + shops - before;
    };
    EXPECT_EQ(pressed({"Menu/StartButton"}), 1);
    EXPECT_EQ(pressed({"Canvas/StartButton", "ShopButton"}), 2);  // earlier parts may skip levels
    EXPECT_EQ(starts, 2);
    // None of these match: Shop is no parent of the button, Start is only part of its name, and
    // the last path has the parts in the wrong order.
    EXPECT_EQ(pressed({"Shop/StartButton", "Menu/Start", "StartButton/Menu"}), 0);
    EXPECT_EQ(UiSystem::FindPressable("Menu/StartButton"), start);

    start->SetInteractable(false);
    EXPECT_EQ(pressed({"StartButton"}), 0);
    start->SetInteractable(true);
    // A panel faded out completely hides its buttons, so they cannot be pressed by name either,
    // although they are still interactable.
    menu->alpha = 0;
    EXPECT_EQ(pressed({"StartButton"}), 0);
    EXPECT_EQ(UiSystem::FindPressable("StartButton"), nullptr);
    menu->alpha = 1;
    EXPECT_EQ(pressed({"StartButton"}), 1);
}

TEST_F(UiInputTest, ListenersCanBeReplacedEvenFromInsideAClick) {
    int replaced = 0;
    // SetOnClick takes the place of the listener from SetUp. This one replaces itself while it is
    // running, and the new one must wait for the next click: the first press counts in `starts`,
    // the second in `replaced`.
    start->SetOnClick([&] {
        ++starts;
        start->SetOnClick([&] { ++replaced; });
    });
    harness->Press("Canvas/Menu/StartButton");
    harness->Press("Canvas/Menu/StartButton");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(replaced, 1);
    // With no listener left, the third press changes neither count.
    start->RemoveAllListeners();
    harness->Press("Canvas/Menu/StartButton");
    EXPECT_EQ(replaced, 1);
}

TEST_F(UiInputTest, NavigationKeysMoveBetweenButtonsAndSubmitClicks) {
    harness->PressNav(NavKey::Down);  // first key selects the top one
    harness->Step();
    EXPECT_EQ(UiSystem::Selected(), start);
    harness->PressNav(NavKey::Down);
    harness->Step();
    EXPECT_EQ(UiSystem::Selected(), shop);
    harness->PressNav(NavKey::Down);  // nothing further down
    harness->Step();
    EXPECT_EQ(UiSystem::Selected(), shop);
    harness->PressNav(NavKey::Submit);
    harness->Step();
    EXPECT_EQ(shops, 1);
    // Both keys are handled in order within one frame: Up moves the selection back to the start
    // button, then Submit clicks it.
    harness->PressNav(NavKey::Up);
    harness->PressNav(NavKey::Submit);
    harness->Step();
    EXPECT_EQ(starts, 1);
}

TEST_F(UiInputTest, PointerBlockerCoversInteractableElementsOnly) {
    // Index 0 puts the backdrop behind the menu. It was created last and would otherwise cover the
    // buttons.
    UiBuilder::CreateImage("Backdrop", canvas->gameObject(), UiAnchors::Stretch(), {}, Color(0, 0, 0, 0.2f))
        .gameObject()
        .transform()
        .SetSiblingIndex(0);
    harness->Step();
    EXPECT_TRUE(Input::IsPointerBlocked(harness->ScreenRect("Canvas/Menu/StartButton").center()));
    EXPECT_FALSE(Input::IsPointerBlocked({20, 20}));  // the backdrop is not a button
}

TEST_F(UiInputTest, TogglesInAGroupKeepExactlyOneOn) {
    auto& group = canvas->gameObject().AddComponent<ToggleGroup>();
    Toggle& a = UiBuilder::CreateToggle("Sound", canvas->gameObject(), UiAnchors::At({0, 1}, {60, 60}, {50, -50}), true,
                                        &group);
    Toggle& b = UiBuilder::CreateToggle("Music", canvas->gameObject(), UiAnchors::At({0, 1}, {60, 60}, {150, -50}),
                                        false, &group);
    std::vector<bool> changes;
    // Subscribed after creation, so only changes made by the presses below are recorded.
    b.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    harness->Step();
    EXPECT_TRUE(harness->Press("Canvas/Music"));
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    EXPECT_FALSE(harness->Visible("Canvas/Sound/Background/Checkmark"));
    EXPECT_TRUE(harness->Visible("Canvas/Music/Background/Checkmark"));
    // A group does not let its active toggle be switched off. Nothing changes, so no event is sent
    // and the list below holds a single true.
    harness->Press("Canvas/Music");  // the one on stays on
    EXPECT_TRUE(b.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    // Without a group a toggle goes on and off freely.
    Toggle& solo =
        UiBuilder::CreateToggle("Vibrate", canvas->gameObject(), UiAnchors::At({0, 1}, {60, 60}, {250, -50}));
    harness->Press("Canvas/Vibrate");
    EXPECT_TRUE(solo.isOn());
    harness->Press("Canvas/Vibrate");
    EXPECT_FALSE(solo.isOn());
}

TEST_F(UiInputTest, ScrollViewSnapsToTheNextPageAfterADragAndBackAfterANudge) {
    // The menu's buttons lie in the same area as the scroll view and are not wanted here.
    menu->gameObject().SetActive(false);
    // 600x400 in the centre of the screen covers x from 340 to 940, which is where the 340 further
    // down comes from.
    ScrollView& scroll = UiBuilder::CreateScrollView("ScrollSnap", canvas->gameObject(), UiAnchors::Center({600, 400}));
    int pageButtonClicks = 0;
    for (int i = 0; i < 3; ++i) {
        RectTransform& page =
            UiBuilder::CreateElement("Page" + std::to_string(i), scroll.content->gameObject(), UiAnchors::Stretch());
        UiBuilder::CreateButton("Buy", page.gameObject(), UiAnchors::Center({200, 100})).SetOnClick([&] {
            ++pageButtonClicks;
        });
    }
    std::vector<int> pages;
    scroll.onPageChanged.Subscribe([&](int p) { pages.push_back(p); });
    harness->Step(2);
    // The page count follows from the three elements put into the content.
    EXPECT_EQ(scroll.PageCount(), 3);
    // Drag starting on a button: a drag, not a click.
    harness->Drag({700, 360}, {400, 360});
    // The drag started at x = 700, on the Buy button, which reaches from 540 to 740. Moving 300 to
    // the left turned the press into a drag, so the button must not click.
    EXPECT_EQ(pageButtonClicks, 0);
    // The snap is a tween on the scroll view; the page is in place only when that has finished.
    harness->StepUntilTweensDone(&scroll, 60);
    harness->Step();
    EXPECT_EQ(scroll.currentPage(), 1);
    // Page 1 now fills the viewport, so its left edge is the viewport's.
    EXPECT_NEAR(harness->ScreenRect("ScrollSnap/Content/Page1").min.x, 340, 0.5);
    // Page 0 lies outside the viewport now: nothing of it is drawn.
    for (const ScreenQuad& q : harness->renderer().Quads()) EXPECT_GE(q.min.x, 340 - 1e-3);

    harness->Drag({640, 360}, {600, 360}, 30);  // a slow nudge snaps back
    // 40 of 600 pixels, moved slowly, is not enough for the next page, so the view goes back to
    // page 1.
    harness->StepUntilTweensDone(&scroll, 60);
    EXPECT_EQ(scroll.currentPage(), 1);
    // A page beyond the end is held to the last one, index 2. The page is current right away, with
    // no step in between.
    scroll.GoToPage(7, false);
    EXPECT_EQ(scroll.currentPage(), 2);
    // The nudge added no entry, as the page was 1 before and after it.
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    EXPECT_TRUE(harness->Press("ScrollSnap/Content/Page2/Buy"));
    EXPECT_EQ(pageButtonClicks, 1);
}

TEST_F(UiInputTest, DestroyedButtonMidPressIsForgotten) {
    // Read before the button is destroyed, as the release has to go to the same spot later.
    const float2 at = harness->ScreenRect("Canvas/Menu/StartButton").center();
    harness->QueuePointer({PointerEvent::Type::Down, 0, at});
    harness->Step();
    // The button goes away between press and release. The UI has to drop its hold on it, so that
    // the release finds nothing to click.
    GameObject::Destroy(start->gameObject());
    harness->Step();
    harness->QueuePointer({PointerEvent::Type::Up, 0, at});
    harness->Step();  // the sanitizer build would catch a use after free here
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(harness->Find("Canvas/Menu/StartButton"), nullptr);
}

}  // namespace
}  // namespace shoal
