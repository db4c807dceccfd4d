/*
 * Checks the globe picture from the bottom up: a land mask drawn from polygons is compared with
 * the exact land test, the projection is taken there and back, and single pixels of a drawn globe
 * are read. The fixture then puts a view on a canvas, moves the globe by writing its latitude and
 * longitude, and runs frames so that the view picks the move up. Redraw counts, trail lengths and
 * recorded quads tell what the view did. The last tests reach the same view through the journey
 * panel and through the copy inside the touch stick's ring.
 */
#include "screens/globe/GlobeView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flow/GameFrame.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameJourney.h"
#include "progression/GameOptions.h"
#include "screens/ScreenController.h"
#include "screens/globe/GlobeRaster.h"
#include "screens/globe/UIEnviroment.h"
#include "screens/globe/UITouchGlobe.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/UiTestHarness.h"
#include "world/GlobeControl.h"
#include "world/LandFile.h"
#include "world/LandIndex.h"

namespace shoal {
namespace {

// A square island from (10, 10) to (20, 20).
std::vector<GlobePolygons> Island() {
    return {{{{10, 10}, {10, 20}, {20, 20}, {20, 10}}}};
}

// Random points are put to both the polygon test and the mask, and the share of disagreements is
// bounded. The fixed seed keeps the points, and so the counts, the same on every run.
TEST(GlobeRasterTest, TheLandPictureMatchesTheLandTestAwayFromTheCoasts) {
    const std::vector<GlobePolygons> land = LandFile::Load(std::filesystem::path(SHOAL_SOURCE_DIR) / "data/land.json");
    ASSERT_GT(land.size(), 1000u);
    const LandIndex index(land);
    const LandMask mask(land);
    // Half a degree from every coast the two must agree; nearer, the picture's cells blur.
    Random::Seed(5);
    int compared = 0;
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        // North of the pole's cap, where the picture adds land the coastlines leave out.
        const float2 p{Random::Range(LandMask::kPoleCap + 0.5f, 85.0f), Random::Range(-180.0f, 179.9f)};
        const bool landHere = index.InsideLand(p);
        // The point counts only if its eight neighbours, 0.4 degrees away along each axis, give
        // the same answer as the point itself; one that differs means a coast runs close by.
        bool clear = true;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) clear = clear && index.InsideLand(p + 0.4f * float2(dx, dy)) == landHere;
        }
        if (!clear) continue;
        ++compared;
        differ += mask.IsLand(p.x, p.y) != landHere;
    }
    // Guards against an empty pass: if nearly every point were skipped, the bound on disagreements
    // would hold without proving much. With 15,001 points compared, that bound is 30.
    EXPECT_GT(compared, 15000);
    // Only inlets and isthmuses narrower than the ring checked round each point may differ.
    EXPECT_LE(differ, compared / 500);
    struct Place {
        float lat, lon;
        bool land;
    };
    for (const Place& place : {Place{23, 13, true}, Place{0, -30, false}, Place{-20, 10, false}, Place{45, -100, true},
                               Place{-25, 134, true}, Place{30, -160, false}}) {
        EXPECT_EQ(mask.IsLand(place.lat, place.lon), place.land) << place.lat << ", " << place.lon;
    }
    EXPECT_EQ(mask.IsLand(23, 13 + 360), true) << "longitudes past the date line wrap";
}

// Ten degrees by ten make 40 × 40 cells, so a cell is a quarter degree wide. Counting from -90,
// the 23rd row's centre is at -84.375 and the next at -84.125, which is why the cap holds 23 rows.
// A mask made without polygons has no cap either.
TEST(GlobeRasterTest, AnIslandFillsItsCellsOnly) {
    const LandMask mask(Island());
    // Its 40 × 40 cells, and the pole's cap: the 23 rows whose centres lie south of -84.2.
    EXPECT_EQ(mask.LandCells(), static_cast<size_t>(40 * 40 + 23 * LandMask::kColumns));
    EXPECT_TRUE(mask.IsLand(-88, 120));
    EXPECT_FALSE(mask.IsLand(-83.5f, 120));
    EXPECT_TRUE(mask.IsLand(15, 15));
    EXPECT_FALSE(mask.IsLand(9.5f, 15));
    EXPECT_FALSE(mask.IsLand(15, 20.5f));
    EXPECT_EQ(LandMask().LandCells(), 0u);
}

TEST(GlobeRasterTest, TheViewIsCentredOnItsPlaceAndUnprojectsBack) {
    const float2 centre{-20, 10};
    bool visible = false;
    EXPECT_NEAR(glm::length(GlobeProjection::Project(centre, centre, &visible)), 0.0f, 1e-6f);
    EXPECT_TRUE(visible);
    // (20, -170) is the point exactly opposite (-20, 10), so it is the plainest case of a hidden
    // place.
    GlobeProjection::Project(centre, {20, -170}, &visible);
    EXPECT_FALSE(visible) << "the far side";
    // North is up and east is right.
    EXPECT_GT(GlobeProjection::Project(centre, {-10, 10}).y, 0.1f);
    EXPECT_GT(GlobeProjection::Project(centre, {-20, 20}).x, 0.1f);
    // Unproject has to undo Project for the same centre. The places lie off the centre in both
    // directions, which would bring out swapped axes or a wrong sign; only visible ones are used,
    // since a point on the disc stands for the near side.
    for (const float2& place : {float2(-20, 10), float2(10, 40), float2(-60, -30), float2(-5, 80)}) {
        const float2 disc = GlobeProjection::Project(centre, place, &visible);
        ASSERT_TRUE(visible);
        const float2 back = GlobeProjection::Unproject(centre, disc);
        EXPECT_NEAR(back.x, place.x, 1e-3f);
        EXPECT_NEAR(back.y, place.y, 1e-3f);
    }
}

TEST(GlobeRasterTest, ThePictureIsARoundGlobeWithTheMarkerInItsMiddle) {
    const LandMask mask(Island());
    ImageRGBA image;
    image.width = image.height = 64;
    const std::vector<float2> trail{{12, 12}, {14, 14}, {15, 15}};
    DrawGlobe(image, mask, {15, 15}, {15, 15}, trail, GlobeStyle{});
    // Four bytes per pixel, row by row: (32, 2) starts at byte (2 * 64 + 32) * 4 = 640, and index
    // 3 is its alpha.
    const auto px = [&](int x, int y) { return &image.pixels[(static_cast<size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(px(0, 0)[3], 0) << "clear outside the disc";
    EXPECT_EQ(px(32, 2)[3], 255);
    // Taken once and read again after the second drawing, so it counts on DrawGlobe leaving the
    // pixel buffer where it is.
    const uint8_t* middle = px(32, 32);
    EXPECT_GT(middle[0], 200) << "the gold marker";
    EXPECT_LT(middle[2], 80);
    // With the marker out of sight: land in the middle, sea far from it.
    DrawGlobe(image, mask, {15, 15}, {-15, -165}, {}, GlobeStyle{});
    EXPECT_GT(middle[1], middle[2]);
    const uint8_t* sea = px(32, 12);
    EXPECT_GT(sea[2], sea[1]);
}

// The view in a canvas on the recording backend.
class GlobeViewTest : public test::PrefsFixture {
protected:
    // The old state is reset before anything is created, and the globe has its place and land
    // before the view's first frame. The view measures 200 by 200, which is the picture width the
    // tests expect.
    void SetUp() override {
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        PrefsFixture::SetUp();
        GameOptions::Init();
        InstallGameFrame();
        GameObject& globeObject = GameObject::Create("Globe");
        globe = &globeObject.AddComponent<GlobeControl>();
        // With no path to load from, the land is the small island handed over in the next line.
        globe->LandPath.clear();
        globe->SetPolygons(Island());
        canvas = &UiBuilder::CreateCanvas("UI", nullptr, {1280, 720});
        RectTransform& element = UiBuilder::CreateElement("View", canvas->gameObject(), UiAnchors::Center({200, 200}));
        view = &element.gameObject().AddComponent<GlobeView>();
    }
    void TearDown() override {
        World::Reset();
        UiSystem::Reset();
        PrefsFixture::TearDown();
        test::ResetGame();
    }
    // Writes the position straight into the globe and runs a single frame, so each call gives the
    // view one chance to redraw and to add a trail point.
    void SwimTo(float lat, float lon) {
        globe->Latitude = lat;
        globe->Longitude = lon;
        ui.Step(1);
    }

    UiTestHarness ui;
    GlobeControl* globe = nullptr;
    Canvas* canvas = nullptr;
    GlobeView* view = nullptr;
};

TEST_F(GlobeViewTest, FollowsTheSharkAndRedrawsOnlyWhenItMoved) {
    ui.Step(3);
    EXPECT_EQ(view->place(), float2(-20, 10)) << "the stored place until the globe's first reading";
    EXPECT_EQ(view->redraws(), 1);
    EXPECT_EQ(view->picture().width, 200);
    SwimTo(15, 15);
    EXPECT_EQ(view->place(), float2(15, 15));
    EXPECT_EQ(view->redraws(), 2);
    ui.Step(30);
    EXPECT_EQ(view->redraws(), 2) << "a still view is not drawn again";
    SwimTo(15.01f, 15);
    EXPECT_EQ(view->redraws(), 2) << "nor for less than a pixel's move";
    SwimTo(15.3f, 15);
    EXPECT_EQ(view->redraws(), 3);
    // The trail: a point per quarter degree swum, none for a far jump.
    EXPECT_EQ(view->path().size(), 2u);
    SwimTo(15.4f, 15);
    EXPECT_EQ(view->path().size(), 2u);
    SwimTo(15.6f, 15);
    EXPECT_EQ(view->path().size(), 3u);
    SwimTo(60, 100);
    EXPECT_EQ(view->path().size(), 1u) << "a jump across the globe starts a new trail";
    const RecordingRenderer& r = ui.renderer();
    ASSERT_FALSE(r.Quads().empty());
    // The view is the last thing drawn on this canvas, so the last quad is its own.
    EXPECT_NE(r.Quads().back().texture, 0u);
}

// The second view has another size, 120 against 200, and still gets the same texture id. The frame
// between them lets the first view go before the second is built.
TEST_F(GlobeViewTest, ATextureIsReusedWhenAViewGoesAndAnotherComes) {
    ui.Step(1);
    const TextureId first = ui.renderer().Quads().back().texture;
    GameObject::Destroy(view->gameObject());
    ui.Step(1);
    RectTransform& element = UiBuilder::CreateElement("View2", canvas->gameObject(), UiAnchors::Center({120, 120}));
    GlobeView& second = element.gameObject().AddComponent<GlobeView>();
    ui.Step(1);
    EXPECT_EQ(ui.renderer().Quads().back().texture, first);
    EXPECT_EQ(second.picture().width, 120);
}

// The two recorded places are level starts and the stored options hold the next one. All three
// make up the path, but the text counts just the two recorded.
TEST_F(GlobeViewTest, TheJourneyPanelShowsEveryLevelStartAndTheNextOneAndTurnsWithADrag) {
    GameJourney::Record(-20, 10);
    GameJourney::Record(-25, 10);
    GameOptions::SetLatitude(-25);
    GameOptions::SetLongitude(15);
    ScreenController screens;
    int closed = 0;
    UIEnviroment* env = UIEnviroment::Build(canvas->gameObject(), [&] { ++closed; });
    ASSERT_NE(env, nullptr);
    EXPECT_FALSE(env->panel()->gameObject().activeSelf()) << "built hidden";
    screens.Register(UIEnviroment::kPanelName, env->panel()->gameObject(), env);
    ASSERT_TRUE(screens.SetActive(UIEnviroment::kPanelName));
    ui.Step(2);
    EXPECT_EQ(env->globe()->path(), (std::vector<float2>{{-20, 10}, {-25, 10}, {-25, 15}}));
    EXPECT_EQ(env->globe()->place(), float2(-25, 15));
    EXPECT_EQ(ui.Text("Enviroment/Card/Places"), "已到过 2 处海域");

    const UiRect g = ui.ScreenRect("Enviroment/Card/Globe");
    // A drag of a quarter of the globe's width has to turn it by more than 30 degrees, from
    // longitude 15 past 45.
    ui.Drag(g.center(), g.center() + float2(-g.width() / 4, 0));
    EXPECT_GT(env->globe()->place().y, 15 + 30) << "dragged left, the globe turns east into view";
    // The panel is still active here; activating it again runs its showing once more, which drops
    // the turn made by the drag.
    screens.SetActive(UIEnviroment::kPanelName);
    EXPECT_EQ(env->globe()->place(), float2(-25, 15)) << "shown again, back at the present place";

    EXPECT_TRUE(ui.Press("Enviroment/Card/Close"));
    EXPECT_EQ(closed, 1);
}

// Attaching and making are counted apart: one attach when touch controls come on and one for each
// of the three dirty marks give 4, while the children hold a single view.
TEST_F(GlobeViewTest, TheStickRingCarriesOneCopyMadeWhenTheTouchControlsComeOn) {
    UITouchGlobe& touch = UITouchGlobe::Attach(canvas->gameObject());
    ui.Step(3);
    EXPECT_EQ(touch.copy(), nullptr) << "not at the menu";
    Input::SetTouchControlsEnabled(true);
    ui.Step(1);
    ASSERT_NE(touch.copy(), nullptr);
    for (int level = 0; level < 3; ++level) {
        GlobeControl::DirtyTouchGlobe();
        ui.Step(1);
    }
    EXPECT_EQ(touch.attaches(), 4);
    int copies = 0;
    for (Transform* child : touch.transform().children())
        copies += child->gameObject().GetComponent<GlobeView>() != nullptr;
    EXPECT_EQ(copies, 1) << "attached again, never made again";

    // Finds the copy by its exact corners: a radius of 40 times the scale 0.75 is 30, so a ring at
    // (400, 400) puts them at 370 and 430.
    const auto globeQuads = [&] {
        int n = 0;
        for (const ScreenQuad& q : ui.renderer().Quads()) n += q.min == float2(370, 370) && q.max == float2(430, 430);
        return n;
    };
    ui.Step(1);
    EXPECT_EQ(globeQuads(), 0) << "hidden while no drag steers";
    Input::SetRing({true, {400, 400}, 40});
    touch.Scale = 0.75f;
    ui.Step(1);
    EXPECT_EQ(globeQuads(), 1) << "inside the ring, three quarters of its radius";
    Input::SetRing({false, {400, 400}, 40});
    ui.Step(1);
    EXPECT_EQ(globeQuads(), 0);
}

}  // namespace
}  // namespace shoal
