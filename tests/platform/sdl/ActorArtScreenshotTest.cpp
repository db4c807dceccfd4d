/*
 * Assembles skin and creature models from their atlas sprites, draws them in a grid through the
 * OpenGL renderer and judges each grid cell by its pixels. A test places its models with AddSkin
 * or AddCreature, which go through Tail and Sprite to create one object per part. Shoot then adds
 * the camera, draws once and stores the visible rectangle and the pixels. Look depends on both, so
 * it may be called only after Shoot. No engine frame runs; drawing and Start calls are made by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "render/ActorAtlas.h"
#include "render/Camera.h"
#include "render/SkinArt.h"
#include "render/SpriteRenderer.h"
#include "render/ViewRect.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

constexpr int kColumns = 6;
constexpr int2 kScreen{1200, 840};
constexpr float kCell = 4.0f;   // world units per model in the grid
// Must stay below kCell: 3.3 of 4 units leaves 0.7 between neighbours, so one model's pixels are
// not counted in the next cell.
constexpr float kFill = 3.3f;   // the longer side of each model, whatever its real size
constexpr float kBend = 0.12f;  // radians per tail joint, so the segments show as a chain
using test::kSea;

// A point of the model's frame (x right, y forward) turned by the yaw `a`, as the sprites turn.
float2 Turn(float2 p, float a) {
    // The same turn that angleAxis about +y gives a sprite, with z written as y: (0, 1) becomes
    // (sin a, cos a). If the signs differed, parts would come away from their joints.
    return {p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a)};
}

// Every model as the game will put it together: the tail chained joint to joint and bent a little,
// the body, the jaw opened halfway, on the sea in a grid. Offscreen, by the real renderer; the
// pictures stay next to the test binary (actors_*.png).
class ActorArtScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend is created, so that SDL finds it if it looks for an audio driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Services::ResetAll();
        SdlBackendOptions options;
        options.offscreen = true;
        options.audio = false;
        options.vsync = false;
        options.size = kScreen;
        backend = std::make_unique<SdlBackend>(options);
        // Skipping here leaves out the test body, but TearDown still runs.
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";
    }
    void TearDown() override {
        // The world goes before the backend, so components are torn down while the renderer still
        // exists.
        World::Reset();
        Scheduler::Reset();
        Tweens::Reset();
        Input::Reset();
        backend.reset();
        Services::ResetAll();
    }

    // The grid cell's centre on the water.
    static float2 CellCentre(int index, int rows) {
        // The grid is centred on the origin and filled from the top left. With 4 rows, index 0
        // lies at (-10, 6); index 20 is column 2 of row 3, at (-2, -6). The integer division index
        // / kColumns gives the row.
        const float x = (static_cast<float>(index % kColumns) - (kColumns - 1) / 2.0f) * kCell;
        const float z = ((rows - 1) / 2.0f - static_cast<float>(index / kColumns)) * kCell;
        return {x, z};
    }

    // Takes the part's centre in model units, already turned by the caller, and scales it before
    // adding the cell position, which is in world units. The yaw turns the sprite about its own
    // centre only.
    void Sprite(const SkinPart& part, float2 centre, float yaw, float scale, float2 at, int order) {
        GameObject& object = GameObject::Create(part.sprite);
        const float2 p = at + centre * scale;
        object.transform().SetPosition(float3(p.x, 0, p.y));
        object.transform().SetRotation(glm::angleAxis(yaw, float3(0, 1, 0)));
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.region = ActorAtlas::Instance().GetUnitsUv(part.sprite);
        sprite.size = part.size * scale;
        sprite.sortingOrder = order;
    }

    // Tail segments from the first joint backwards, each turned a little more than the one before.
    void Tail(const std::vector<SkinPart>& tail, float scale, float2 at) {
        if (tail.empty()) return;
        float2 joint = tail.front().pivot;
        for (size_t k = 0; k < tail.size(); ++k) {
            const float yaw = kBend * static_cast<float>(k + 1);
            // The vector from pivot to centre is turned and added to the joint, so the segment
            // swings about its joint. Yaws are absolute: 0.12, 0.24, 0.36. Orders fall from 10,
            // putting each segment under the one before and the whole tail under fins (15) and
            // body (20).
            Sprite(tail[k], joint + Turn(tail[k].offset - tail[k].pivot, yaw), yaw, scale, at,
                   10 - static_cast<int>(k));
            // The next joint lies one length behind this one, along the turned segment, which
            // keeps the chain closed.
            joint += Turn(float2(0, -tail[k].length), yaw);
        }
    }

    void AddSkin(const SkinArt& skin, float2 at) {
        // The longer side becomes kFill: a model 2 long and 1 wide is scaled by 1.65. One side
        // must be above zero.
        const float scale = kFill / std::max(skin.length, skin.width);
        Tail(skin.tail, scale, at);
        Sprite(skin.body, skin.body.offset, 0, scale, at, 20);
        const float open = glm::radians(skin.jawBiteDegrees) * 0.5f;
        // The jaw turns about jawPivot by half its bite angle and lies one order above the body.
        Sprite(skin.jaw, skin.jawPivot + Turn(skin.jaw.offset - skin.jawPivot, open), open, scale, at, 21);
    }

    void AddCreature(const CreatureArt& creature, float2 at) {
        const float scale = kFill / std::max(creature.length, creature.width);
        Tail(creature.tail, scale, at);
        for (const SkinPart& fin : creature.fins) Sprite(fin, fin.offset, 0, scale, at, 15);
        Sprite(creature.body, creature.body.offset, 0, scale, at, 20);
    }

    void Shoot(int rows, const char* name) {
        GameObject& eye = GameObject::Create("Main Camera");
        // High enough that the whole grid is in view: 1.25 × height deep, that times the aspect wide.
        const float aspect = static_cast<float>(kScreen.x) / static_cast<float>(kScreen.y);
        // The larger need wins. For 4 rows at an aspect of 1200 / 840, the 6 columns need 6 / 1.43
        // = 4.2 cells of depth, or 16.8 units; divided by 1.25 that is a height of 13.44.
        const float height =
            std::max(static_cast<float>(rows), kColumns / aspect) * kCell / Camera::kViewDepthPerHeight;
        eye.transform().SetPosition(float3(0, height, 0));
        Camera& camera = eye.AddComponent<Camera>();
        camera.backgroundColor = kSea;
        // Stands in for the frame that would otherwise call Start on the new components.
        World::Current().RunStarts();
        IRenderer& renderer = backend->Renderer();
        camera.Apply(renderer);
        rect = camera.VisibleRect(camera.aspect());
        SpriteRenderer::DrawAll(renderer, ActorAtlas::Instance().GetMaterial(0), rect);
        // Read before EndFrame and Present, while the drawn picture is still current. The cast
        // relies on the backend's renderer being a GlRenderer.
        pixels = static_cast<GlRenderer&>(renderer).ReadPixels();
        backend->SaveScreenshot(std::filesystem::path(name));
        renderer.EndFrame();
        backend->Present();
    }

    struct CellLook {
        int covered = 0;  // pixels that are not sea
        int shades = 0;   // distinct colours among them, coarsely binned
        int total = 0;
    };
    CellLook Look(float2 centre) const {
        CellLook look;
        std::set<int> bins;
        const float half = kCell / 2;
        const auto toX = [&](float x) { return (x - rect.xMin) / (rect.xMax - rect.xMin) * pixels.width; };
        // Flipped against toX: zMax is the top of the picture, where row 0 lies.
        const auto toY = [&](float z) { return (rect.zMax - z) / (rect.zMax - rect.zMin) * pixels.height; };
        for (int y = static_cast<int>(toY(centre.y + half)); y < static_cast<int>(toY(centre.y - half)); ++y) {
            for (int x = static_cast<int>(toX(centre.x - half)); x < static_cast<int>(toX(centre.x + half)); ++x) {
                if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) continue;
                const uint8_t* p = &pixels.pixels[(static_cast<size_t>(y) * pixels.width + x) * 4];
                ++look.total;
                // The three channel differences are summed. The colour must match the camera's
                // background, or open water would count as covered.
                if (std::abs(p[0] - 0x44) + std::abs(p[1] - 0xAF) + std::abs(p[2] - 0xF2) < 24) continue;
                ++look.covered;
                // Each channel falls into one of 8 steps and the weights keep combinations apart:
                // (255, 128, 0) gives 7 * 64 + 4 * 8 + 0 = 480. Small blending differences thus
                // rarely add a shade.
                bins.insert((p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32);
            }
        }
        look.shades = static_cast<int>(bins.size());
        return look;
    }

    std::unique_ptr<SdlBackend> backend;
    ViewRect rect;
    ImageRGBA pixels;
};

TEST_F(ActorArtScreenshotTest, EverySkinModelIsDrawnInItsOwnColours) {
    const std::vector<std::string> ids = SkinCatalogue::Ids();
    ASSERT_EQ(ids.size(), 21u);
    // Rounds up, so a part-filled last row counts: (21 + 5) / 6 = 4.
    const int rows = (static_cast<int>(ids.size()) + kColumns - 1) / kColumns;
    for (size_t i = 0; i < ids.size(); ++i)
        AddSkin(*SkinCatalogue::Find(ids[i]), CellCentre(static_cast<int>(i), rows));
    Shoot(rows, "actors_skins.png");
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const CellLook look = Look(CellCentre(static_cast<int>(i), rows));
        // With 4 rows a cell is about 200 by 200 pixels, so a model must cover more than about
        // 2,000 and fewer than about 26,700 of 40,000.
        EXPECT_GT(look.covered, look.total / 20) << "the model fills its cell";
        EXPECT_LT(look.covered, look.total * 2 / 3) << "and is not a block";
        EXPECT_GE(look.shades, 5) << "rim, body, fins, eyes, markings";
    }
}

TEST_F(ActorArtScreenshotTest, EveryCreatureModelIsDrawn) {
    const std::vector<std::string> ids = CreatureCatalogue::Ids();
    // An empty catalogue would make both loops pass without checking anything.
    ASSERT_FALSE(ids.empty());
    const int rows = (static_cast<int>(ids.size()) + kColumns - 1) / kColumns;
    for (size_t i = 0; i < ids.size(); ++i) {
        AddCreature(*CreatureCatalogue::Find(ids[i]), CellCentre(static_cast<int>(i), rows));
    }
    Shoot(rows, "actors_creatures.png");
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const CellLook look = Look(CellCentre(static_cast<int>(i), rows));
        EXPECT_GT(look.covered, look.total / 20);
        EXPECT_GE(look.shades, 4);
    }
}

}  // namespace
}  // namespace shoal
