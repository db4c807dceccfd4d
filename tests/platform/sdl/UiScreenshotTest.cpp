/*
 * Builds small UI trees with UiBuilder, draws them through the OpenGL renderer into a 1280 by 720
 * offscreen window, and checks the colours found in each widget's screen rectangle. Shoot draws
 * the current tree once, saves a PNG and stores the frame in pixels, which At and Count then read,
 * so checks always concern the latest Shoot. The canvases use the window's own size as their
 * reference, so layout units and pixels agree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

// The UI drawn by the real OpenGL renderer offscreen, checked pixel by pixel. The pictures are
// kept next to the test binary (ui_*.png) for a look.
class UiScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // World, Tweens, UiSystem and Input outlive a test, so anything left by an earlier one in
        // the same binary is cleared before the first object is created.
        World::Reset();
        Tweens::Reset();
        UiSystem::Reset();
        Input::Reset();
        backend = std::make_unique<SdlBackend>(test::OffscreenWindow({1280, 720}));
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";
    }
    void TearDown() override {
        World::Reset();
        UiSystem::Reset();
        Tweens::Reset();
        backend.reset();
    }

    // Draws the UI once over a clear colour and keeps the pixels.
    void Shoot(const char* name, Color clear = {0.1f, 0.1f, 0.1f, 1}) {
        // Starts must run before the drawing, since the tree was built moments ago and no frame
        // loop runs here.
        World::Current().RunStarts();
        IRenderer& renderer = backend->Renderer();
        renderer.BeginFrame(clear);
        DrawUi(renderer);
        // Taken before Present, as the back buffer may be undefined after a swap. The cast relies
        // on the backend's renderer being a GlRenderer.
        pixels = static_cast<GlRenderer&>(renderer).ReadPixels();
        backend->SaveScreenshot(std::filesystem::path(name));
        renderer.EndFrame();
        backend->Present();
    }

    // Points at the red byte of a pixel, with green, blue and alpha after it. The position isn't
    // checked, so it must lie inside the picture, and the next Shoot makes the pointer stale.
    const uint8_t* At(int x, int y) const {
        return &pixels
                    .pixels[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 4];
    }
    // Pixels in a screen rectangle that pass a test.
    int Count(const UiRect& r, const std::function<bool(const uint8_t*)>& test) const {
        return test::CountPixels(pixels, r, test);
    }
    // Compares each channel on its own and ignores alpha.
    static bool Near(const uint8_t* p, int r, int g, int b, int tolerance = 24) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }

    std::unique_ptr<SdlBackend> backend;
    ImageRGBA pixels;
};

TEST_F(UiScreenshotTest, SplashShowsTheFilledBarItsPercentAndHidesNotSupports) {
    Canvas& canvas = UiBuilder::CreateCanvas("SplashCanvas", nullptr, {1280, 720});
    UiBuilder::CreateImage("Bg", canvas.gameObject(), UiAnchors::Stretch(), {}, Color(0.27f, 0.69f, 0.95f, 1));
    UiBuilder::CreateImage("ProgressBg", canvas.gameObject(), UiAnchors::Center({600, 48}, {0, -200}), "progress_bg");
    Image& bar =
        UiBuilder::CreateFilledImage("ProgressBar", canvas.gameObject(), UiAnchors::Center({600, 48}, {0, -200}),
                                     "progress_fill", Image::FillMethod::Horizontal, 0.5f, Color(1, 0.63f, 0, 1));
    Text& percent =
        UiBuilder::CreateText("ProgressTxet", canvas.gameObject(), UiAnchors::Center({300, 80}, {0, -120}), "50%", 56);
    // Created last, so that it covers the bar and the text once it is shown.
    Panel& notSupports = UiBuilder::CreatePanel("NotSupports", canvas.gameObject(), UiAnchors::Stretch());
    UiBuilder::CreateImage("Bg", notSupports.gameObject(), UiAnchors::Stretch(), {}, Color(0, 0, 0, 1));
    notSupports.gameObject().SetActive(false);
    Shoot("ui_splash.png");

    const UiRect track = bar.rectTransform().ScreenRect();
    // Inside the pill's round ends; the fill shades from its tint to a little darker.
    const UiRect left{track.min + float2(20, 10), {track.center().x - 20, track.max.y - 10}};
    const UiRect right{{track.center().x + 20, track.min.y + 10}, track.max - float2(20, 10)};
    // The tint is about (255, 161, 0); green may fall to 111 to allow for the shading.
    const auto orange = [](const uint8_t* p) { return p[0] > 200 && p[1] > 110 && p[1] < 175 && p[2] < 40; };
    // 95% of 260 * 28 = 7280 pixels, which is 6916.
    EXPECT_GT(Count(left, orange), static_cast<int>(left.width() * left.height() * 0.95f));
    EXPECT_EQ(Count(right, orange), 0);
    const auto white = [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
    EXPECT_GT(Count(percent.rectTransform().ScreenRect(), white), 300);  // the text is there
    // Not one nearly black pixel in the whole window, so the hidden panel's black image was not
    // drawn at all.
    EXPECT_EQ(Count({{0, 0}, {1280, 720}}, [](const uint8_t* p) { return Near(p, 0, 0, 0, 8); }), 0);

    // Shown: the panel covers everything.
    notSupports.gameObject().SetActive(true);
    Shoot("ui_splash_not_supported.png");
    // 99% of the window's 921600 pixels is 912384.
    EXPECT_GT(Count({{0, 0}, {1280, 720}}, [](const uint8_t* p) { return Near(p, 0, 0, 0, 8); }),
              1280 * 720 * 99 / 100);
}

TEST_F(UiScreenshotTest, PanelWithEveryRichTextTag) {
    Canvas& canvas = UiBuilder::CreateCanvas("Canvas", nullptr, {1280, 720});
    UiBuilder::CreateImage("Panel", canvas.gameObject(), UiAnchors::Stretch(40), "panel");
    // Builds one row of text; the calls below step y by 110, which keeps the lines apart so that
    // ink of one isn't counted in another's rectangle.
    const auto line = [&](const char* name, const char* text, float y) -> Text& {
        return UiBuilder::CreateText(name, canvas.gameObject(), UiAnchors::Row(1, 100, y, 80), text, 60,
                                     Color(0.1f, 0.1f, 0.1f, 1), TextAnchor::MiddleLeft);
    };
    Text& plain = line("Plain", "普通文字", -60);
    Text& colour = line("Colour", "<color=#E02020>红色文字</color>", -170);
    Text& bold = line("Bold", "<b>普通文字</b>", -280);
    Text& size = line("Size", "小<size=100>大</size>", -390);
    Text& strike = line("Strike", "<s>吃掉鱼</s> <sprite name=emoji_check>", -500);
    Shoot("ui_rich_text.png", {0.2f, 0.4f, 0.7f, 1});

    // The two tests exclude each other: #E02020 is (224, 32, 32), which is red enough for the
    // second and too bright in red for the first.
    const auto dark = [](const uint8_t* p) { return p[0] < 90 && p[1] < 90 && p[2] < 90; };
    const auto red = [](const uint8_t* p) { return p[0] > 170 && p[1] < 90 && p[2] < 90; };
    const int plainInk = Count(plain.rectTransform().ScreenRect(), dark);
    EXPECT_GT(plainInk, 800);
    EXPECT_GT(Count(colour.rectTransform().ScreenRect(), red), 800);
    // The colour tag must not leak into a neighbouring text.
    EXPECT_EQ(Count(plain.rectTransform().ScreenRect(), red), 0);
    // Bold and Plain hold the same words, so only the weight can change the ink. It must grow by
    // more than a fifth: 1000 dark pixels would need over 1200.
    EXPECT_GT(Count(bold.rectTransform().ScreenRect(), dark), plainInk * 6 / 5);

    // The big glyph reaches rows the small one does not.
    const UiRect s = size.rectTransform().ScreenRect();
    // The limits start crossed, top at the lower edge and bottom at 0, so the first inked row sets
    // both. Without any ink the difference stays negative and the check fails.
    int inkTop = static_cast<int>(s.max.y), inkBottom = 0;
    for (int y = static_cast<int>(s.min.y); y < static_cast<int>(s.max.y); ++y) {
        // A rectangle one pixel high, so Count answers for this row alone.
        if (Count({{s.min.x, static_cast<float>(y)}, {s.max.x, static_cast<float>(y + 1)}}, dark) > 0) {
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
        }
    }
    EXPECT_GT(inkBottom - inkTop, 70);

    // The strike line: a row dark across the whole struck word; then the green check icon.
    const UiRect st = strike.rectTransform().ScreenRect();
    int longestRun = 0;
    for (int y = static_cast<int>(st.min.y); y < static_cast<int>(st.max.y); ++y) {
        // Starts again at 0 for each row, so runs can't join across rows. Any pixel that isn't
        // dark also ends the run: the strokes of a glyph leave gaps, while the strike line goes on
        // through them.
        int run = 0;
        // Looks only at the first 400 columns, where the left-aligned word stands.
        for (int x = static_cast<int>(st.min.x); x < static_cast<int>(st.min.x) + 400; ++x) {
            run = dark(At(x, y)) ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_GT(longestRun, 120);  // three glyphs wide
    EXPECT_GT(Count(st, [](const uint8_t* p) { return p[1] > 150 && p[0] < 120 && p[2] < 140; }), 300);
}

}  // namespace
}  // namespace shoal
