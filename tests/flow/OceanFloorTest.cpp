/*
 * Places rocks, markers and fish in a headless sea, then checks the recorded draw calls and the
 * collected sprite records. Draw order and instance counts come from real frames, so the objects
 * are spawned first, the frames stepped next and the calls read last. The colour and scale tests
 * call the code directly and step no frames. The sprite scale is static and shared, so a test that
 * changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/ActorTemplates.h"
#include "flock/GameFishes.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "flow/Ocean.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/RecordingRenderer.h"
#include "progression/CResources.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteSheetRenderer.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

class OceanFloorTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        Atlas::ResetInstance();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        GameOptions::Init();
        InstallGameFrame();
        BuildSeaAndShark();
    }
    // The world goes first, so its objects are gone by the time preferences and game state are
    // reset beneath them.
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
        test::ResetGame();
    }
    // The cast is unchecked and relies on the headless backend's renderer being a
    // RecordingRenderer. The result refers to the renderer's own list, so it is read after the
    // frames have been stepped.
    const std::vector<RecordingRenderer::DrawCall>& Calls() {
        return static_cast<RecordingRenderer&>(backend.Renderer()).Calls();
    }
    HeadlessBackend backend;
};

TEST_F(OceanFloorTest, TheFloorIsDrawnFirstThroughTheWaterAndTheMarkersLast) {
    ASSERT_NE(CResources::Instantiate("Prefab/Env/E3", float3(0, -Ocean::kFloorDepth, 0)), nullptr);
    // Out of the water's view but in the wider view of the floor below it.
    ASSERT_NE(CResources::Instantiate("Prefab/Env/E4", float3(0, -Ocean::kFloorDepth, 120)), nullptr);
    ASSERT_NE(CResources::Instantiate("Prefab/FX/fx_chunk_spawn", float3(10, 0, 0)), nullptr);
    // Gives the frame a fish draw to compare the floor's position with.
    GameFishes::SpawnAt(0, 0, 0.6f, 2, 200, 0);
    test::StepFrames(backend, 3);

    const auto& calls = Calls();
    const auto shader = [&](const char* name) {
        // Finds the first call with the shader, or end() if there is none. The ASSERTs below must
        // therefore come before the iterators are used.
        return std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.shader == name; });
    };
    const auto floor = shader(SpriteRenderer::kFloorShaderName);
    const auto fish = shader("mc/InstancedShader");
    ASSERT_NE(floor, calls.end());
    ASSERT_NE(fish, calls.end());
    EXPECT_LT(floor - calls.begin(), fish - calls.begin()) << "under every fish";
    // The floor's view is wider than the water's: more is drawn than lies under the water's view.
    std::vector<RenderData> underWater;
    // Collects with the water's narrower view, which leaves out the rock at z = 120. The real
    // floor draw includes it, so its count has to be higher.
    SpriteRenderer::Collect(Camera::main()->VisibleRect(Camera::main()->aspect()), underWater,
                            SpriteRenderer::Sheet::Floor);
    EXPECT_GT(floor->instances, static_cast<int>(underWater.size()));
    // Searches from the back for the last instanced draw, passing over calls of other kinds that
    // may follow it.
    const auto last = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) {
        return c.kind == RecordingRenderer::DrawCall::Kind::Instanced;
    });
    EXPECT_EQ(last->shader, SpriteRenderer::kShaderName) << "the markers, over the sharks";
    std::vector<RenderData> marks;
    SpriteRenderer::Collect(Camera::main()->VisibleRect(Camera::main()->aspect()), marks, SpriteRenderer::Sheet::Marks);
    // Unlike the floor, the markers are drawn with the water's own view, so the two counts must
    // match exactly.
    EXPECT_EQ(last->instances, static_cast<int>(marks.size()));
    // Rules out a match of zero with zero.
    EXPECT_GE(last->instances, 1);
}

TEST_F(OceanFloorTest, TheWaterOverTheFloorIsTheSeaDarkened) {
    const Color sea{0.5f, 0.8f, 1.0f, 1.0f};
    const Color water = Ocean::FloorWater(sea);
    EXPECT_LT(water.r, sea.r);
    EXPECT_LT(water.b, sea.b);
    // Darkening all channels by one factor keeps their ratios: green to blue is 0.8 / 1.0 before
    // and must be 0.8 after.
    EXPECT_NEAR(water.g / water.b, sea.g / sea.b, 1e-5f) << "the same hue";
    EXPECT_GT(water.a, 0.2f);
    EXPECT_LT(water.a, 0.8f) << "the floor's own colours still show";
}

TEST_F(OceanFloorTest, TheFatBoosterSwellsTheFishNotTheFloor) {
    GameObject& rock = *CResources::Instantiate("Prefab/Env/E3", float3(0, -Ocean::kFloorDepth, 0));
    GameObject& chevron = *CResources::Instantiate("Prefab/FX/fx_chunk_spawn", float3(0, 0, 0));
    // Wide enough that no sprite of this test is left out for lying outside the view.
    const ViewRect everywhere{-1000, 1000, -1000, 1000};
    const auto width = [&](SpriteRenderer::Sheet sheet) {
        std::vector<RenderData> records;
        SpriteRenderer::Collect(everywhere, records, sheet);
        // The length of the matrix's first column is the drawn width, however the sprite is
        // turned. An empty list gives 0 instead of reading records[0].
        return records.empty() ? 0.0f : glm::length(float3(records[0].matrix[0]));
    };
    const float floor = width(SpriteRenderer::Sheet::Floor);
    const float marks = width(SpriteRenderer::Sheet::Marks);
    SpriteSheetRenderer::Scale = 2.0f;
    EXPECT_FLOAT_EQ(width(SpriteRenderer::Sheet::Floor), floor);
    EXPECT_FLOAT_EQ(width(SpriteRenderer::Sheet::Marks), marks * 2.0f);
    // Put back before the test ends, as the scale is static and would swell the sprites of later
    // tests.
    SpriteSheetRenderer::Scale = 1.0f;
    // Checks the measurement itself: the floor's width is the rock's own size, with no scale in
    // it.
    EXPECT_NEAR(floor, rock.GetComponent<SpriteRenderer>()->size.x, 1e-4f);
    (void)chevron;
}

}  // namespace
}  // namespace shoal
