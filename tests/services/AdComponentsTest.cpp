/*
 * Checks two scene components against the simulated ad service: buttons that depend on the
 * channel, and the strip drawn behind the banner. The tests build small canvases by hand, add the
 * components, fill in their public fields and only then call RunStarts, after which the results
 * are read from the objects' active flags and rectangles. The game is reset on both sides of a
 * test because the service slot, the world and the remembered banner height are shared static
 * state.
 */
#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "services/BackgroundController.h"
#include "services/ChannelController.h"
#include "services/SDKManager.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

class AdComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGame(); }
    void TearDown() override { test::ResetGame(); }
};

TEST_F(AdComponentsTest, ChannelButtonsShowOnTheirChannels) {
    using T = ChannelController::ChannelType;
    struct Case {
        T type;
        const char* channel;
        bool shown;
    };
    // OppoCenter and VivoFeedBack are tried on one channel that shows them and one that hides
    // them; VivoWindow is expected on both channels tried.
    const Case cases[] = {{T::OppoCenter, "oppo", true},   {T::OppoCenter, "vivo", false},
                          {T::VivoFeedBack, "vivo", true}, {T::VivoFeedBack, "common", false},
                          {T::VivoWindow, "common", true}, {T::VivoWindow, "oppo", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelController::ShownOn(c.type, c.channel), c.shown) << static_cast<int>(c.type) << c.channel;
    }
}

TEST_F(AdComponentsTest, VivoButtonsOpenAndCloseTheFeedbackWindow) {
    // The channel is set before the components start, so the flags checked after RunStarts reflect
    // vivo: the feedback button stays and the OppoCenter one is switched off.
    AdSlot::emplace<SimulatedAdService>().SetChannel("vivo");
    Canvas& canvas = UiBuilder::CreateCanvas("Options");
    GameObject& window = UiBuilder::CreatePanel("FeedBack", canvas.gameObject(), UiAnchors::Stretch()).gameObject();
    window.SetActive(false);
    Button& open = UiBuilder::CreateButton("FeedBackButton", canvas.gameObject(), UiAnchors::Center({100, 100}));
    Button& oppo = UiBuilder::CreateButton("OppoCenter", canvas.gameObject(), UiAnchors::Center({100, 100}));
    Button& close = UiBuilder::CreateButton("Close", window, UiAnchors::Center({100, 100}));
    auto& feedBack = open.gameObject().AddComponent<ChannelController>();
    feedBack.channelType = ChannelController::ChannelType::VivoFeedBack;
    feedBack.feedBackWindow = &window;
    auto& oppoCenter = oppo.gameObject().AddComponent<ChannelController>();
    oppoCenter.channelType = ChannelController::ChannelType::OppoCenter;
    auto& closer = close.gameObject().AddComponent<ChannelController>();
    closer.channelType = ChannelController::ChannelType::VivoWindow;
    closer.feedBackWindow = &window;
    World::Current().RunStarts();

    EXPECT_TRUE(open.gameObject().activeSelf());
    EXPECT_FALSE(oppo.gameObject().activeSelf());
    open.Click();
    EXPECT_TRUE(window.activeSelf());
    // The close button lies under the window, which was inactive during the first RunStarts. This
    // second pass lets its component start before the click.
    World::Current().RunStarts();
    close.Click();
    EXPECT_FALSE(window.activeSelf());
}

TEST_F(AdComponentsTest, TheBannerStripFollowsTheBannerAndAnewCopyTakesOverItsHeight) {
    auto& service = AdSlot::emplace<SimulatedAdService>();
    // Builds a hidden image under a canvas that carries the controller, and starts it. The image
    // is returned; its transform's parent leads back to the controller's object.
    const auto strip = [] {
        Canvas& canvas = UiBuilder::CreateCanvas("Background");
        Image& image = UiBuilder::CreateImage("Bg", canvas.gameObject(), UiAnchors::Row(0, 0));
        image.gameObject().SetActive(false);
        auto& controller = canvas.gameObject().AddComponent<BackgroundController>();
        controller.backgroundImage = &image;
        World::Current().RunStarts();
        return &image;
    };
    Image* first = strip();
    // The strip is 20 higher than the banner but placed at half the banner's own height: 100 gives
    // a height of 120 and a position of 50.
    service.bannerStatus.Raise(100);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->rectTransform().sizeDelta.y, 120);
    EXPECT_EQ(first->rectTransform().anchoredPosition.y, 50);
    // A second copy removes itself; the first keeps following.
    Image* second = strip();
    // The controller sits on the canvas object, so the duplicate takes its whole canvas with it.
    // The object is marked destroyed at once and swept out by RemoveDestroyed.
    EXPECT_TRUE(second->gameObject().transform().parent()->gameObject().destroyed());
    World::Current().RemoveDestroyed();
    // Zero is a case of its own: the strip collapses to 0 and does not keep the extra 20.
    service.bannerStatus.Raise(0);
    EXPECT_EQ(first->rectTransform().sizeDelta.y, 0);
    EXPECT_EQ(first->rectTransform().anchoredPosition.y, 0);
    EXPECT_EQ(BackgroundController::RememberedHeight(), 0);

    // Once the first is gone, a new one starts at the remembered height.
    service.bannerStatus.Raise(60);
    // The first canvas must be gone before the third strip is built, or the new copy would remove
    // itself as the second did.
    GameObject::Destroy(first->gameObject().transform().parent()->gameObject());
    World::Current().RemoveDestroyed();
    Image* third = strip();
    // Nothing is raised after the third strip exists, so 60 + 20 = 80 and 60 / 2 = 30 come from
    // the remembered height.
    EXPECT_EQ(third->rectTransform().sizeDelta.y, 80);
    EXPECT_EQ(third->rectTransform().anchoredPosition.y, 30);
}

}  // namespace
}  // namespace shoal
