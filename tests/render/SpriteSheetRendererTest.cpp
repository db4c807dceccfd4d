/*
 * Checks how SpriteSheetRenderer culls, sorts, slices and packs sprites into instance arrays. Draw
 * goes through the recorder, where the calls can be counted, while LastInstances exposes the
 * sorted arrays behind them. Most order checks put the entity's index into the red channel, so the
 * colour array shows which sprite landed where. The parallel sort is compared with
 * std::stable_sort over the same visible sprites, for several thread counts.
 */
#include "render/SpriteSheetRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/headless/RecordingRenderer.h"
#include "platform/jobs/JobSystem.h"
#include "render/AtlasMaterial.h"

namespace shoal {
namespace {

// x runs from -100 to 100 and z from -50 to 50; height has no part in the view.
const ViewRect kView{-100, 100, -50, 50};

// The ground coordinates x and z come first and the height last, unlike the order inside float3.
ecs::LocalToWorld At(float x, float z, float y = 0) {
    ecs::LocalToWorld l;
    l.Position = float3(x, y, z);
    return l;
}

// Two parallel arrays in entity order: index i in both is the same sprite, as Draw expects. Add
// keeps them the same length.
struct Sprites {
    std::vector<ecs::LocalToWorld> positions;
    std::vector<Sprite_Data> data;

    void Add(const ecs::LocalToWorld& l, float scale = 1) {
        positions.push_back(l);
        Sprite_Data s;
        s.scale = float3(scale);
        s.color = float4(static_cast<float>(data.size()), 0, 0, 1);  // the colour's red names the entity
        data.push_back(s);
    }
};

class SpriteSheetRendererTest : public ::testing::Test {
protected:
    // The scale and the thread count are global, so both are put back before another test runs.
    void TearDown() override {
        SpriteSheetRenderer::Scale = 1;
        jobs::SetThreadCount(0);
    }

    // Beginning a frame drops the calls recorded before, so a test that draws repeatedly sees just
    // the latest draw.
    int Draw(const Sprites& sprites) {
        recorder.BeginFrame({0, 0, 0, 1});
        return renderer.Draw(recorder, material, kView, sprites.positions, sprites.data);
    }

    RecordingRenderer recorder;
    AtlasMaterial material{"mc/InstancedShader", ImageRGBA{1, 1, {255, 255, 255, 255}}};
    SpriteSheetRenderer renderer;
};

TEST_F(SpriteSheetRendererTest, DrawsInSlicesOfAtMost1023) {
    struct Case {
        int visible;
        int hidden;
        std::vector<int> slices;
    };
    // 1023 is the limit per call: 1024 sprites need a second call for the last one, 2046 fill two
    // exactly, and 2047 spill one into a third. With nothing visible there is no call at all.
    const Case cases[] = {{0, 5, {}},
                          {1, 0, {1}},
                          {1023, 3, {1023}},
                          {1024, 0, {1023, 1}},
                          {2046, 10, {1023, 1023}},
                          {2047, 0, {1023, 1023, 1}}};
    for (const Case& c : cases) {
        Sprites sprites;
        for (int i = 0; i < c.visible + c.hidden; ++i) {
            // x cycles through -90 to 89 and z through -45 to 44, strictly inside the view. Hidden
            // sprites get z = 500, so they come after the visible ones and must not be counted in
            // a slice.
            const float x = static_cast<float>(i % 180) - 90.0f;
            sprites.Add(i < c.visible ? At(x, static_cast<float>(i % 90) - 45.0f) : At(x, 500));
        }
        const int draws = Draw(sprites);
        std::vector<int> slices;
        for (const auto& call : recorder.Calls()) {
            EXPECT_EQ(call.kind, RecordingRenderer::DrawCall::Kind::Instanced);
            EXPECT_EQ(call.shader, "mc/InstancedShader");
            slices.push_back(call.instances);
        }
        EXPECT_EQ(slices, c.slices) << c.visible << " visible";
        EXPECT_EQ(draws, static_cast<int>(c.slices.size()));
    }
}

TEST_F(SpriteSheetRendererTest, BorderOfTheViewIsOutside) {
    const float eps = 0.001f;
    Sprites sprites;
    // One point on each of the four edges, one on a corner, and one at the centre but a million
    // units up. The first five must be dropped, because a position equal to a limit counts as
    // outside.
    for (const auto& l : {At(-100, 0), At(100, 0), At(0, -50), At(0, 50), At(-100, 50), At(0, 0, 1e6f)}) sprites.Add(l);
    sprites.Add(At(-100 + eps, 0));
    sprites.Add(At(0, 50 - eps));
    Draw(sprites);
    ASSERT_EQ(renderer.LastInstances().size(), 3u);  // the two just inside and the one high above the centre
}

TEST_F(SpriteSheetRendererTest, SortsIntoDescendingOrderKeepingEntityOrderOnTies) {
    // Orders on a coarse grid so that many sprites tie; the result must be the stable sort.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(-20, 20);
    Sprites sprites;
    std::vector<RenderData> expected;
    for (int i = 0; i < 5000; ++i) {
        // The compiler may evaluate the three arguments in any order, so layouts can differ
        // between builds. That does no harm, as the expected list is made from the same position.
        // All cells lie within 20 of the origin and so in view.
        const auto l =
            At(static_cast<float>(cell(rng)), static_cast<float>(cell(rng)), static_cast<float>(cell(rng) % 3));
        sprites.Add(l);
        expected.push_back({SpriteSheetRenderer::Order(l.Position), {}, {}, sprites.data.back().color, 0});
    }
    std::stable_sort(expected.begin(), expected.end(), PositionComparer{});
    // The result may not depend on how the work is divided, so one reference serves all thread
    // counts.
    for (int threads : {1, 2, 0}) {
        jobs::SetThreadCount(threads);
        Draw(sprites);
        const auto& colors = renderer.LastInstances().colors;
        ASSERT_EQ(colors.size(), expected.size());
        for (size_t i = 0; i < colors.size(); ++i)
            ASSERT_EQ(colors[i].r, expected[i].color.r) << i << " on " << threads;
    }
}

// Enough sprites for several stretches and parts on every thread count, laid out to strain the
// way the work is cut up: everything tied, a view far from the origin, sprites far above the
// water, whole stretches out of view.
TEST_F(SpriteSheetRendererTest, SortIsTheStableSortWhateverTheThreadsAndLayout) {
    struct Case {
        const char* name;
        ViewRect view;
        std::function<ecs::LocalToWorld(int i, std::mt19937& rng)> place;
    };
    std::uniform_real_distribution<float> unit(0, 1);
    const Case cases[] = {
        {"all tied", kView, [](int, std::mt19937&) { return At(1, 2); }},
        {"far from the origin",
         {4900, 5100, 9950, 10050},
         [&](int, std::mt19937& rng) { return At(4900 + 200 * unit(rng), 9950 + 100 * unit(rng)); }},
        {"high above and below", kView,
         [&](int i, std::mt19937& rng) {
             // Every seventh sprite gets a height between -500000 and 500000, which stretches the
             // range of sort values far beyond the rest. Rounding z makes many of the others tie
             // in z.
             const float y = i % 7 == 0 ? 1e6f * (unit(rng) - 0.5f) : 0.0f;
             return At(200 * unit(rng) - 100, std::round(100 * unit(rng) - 50), y);
         }},
        {"first half out of view", kView,
         [&](int i, std::mt19937& rng) {
             // The first 10000 of the 20000 sprites are at x = 500, so any stretch of work lying
             // in that half yields nothing visible.
             return At(i < 10000 ? 500.0f : 200 * unit(rng) - 100, 100 * unit(rng) - 50);
         }},
        {"one school ahead of the rest", kView,
         [&](int i, std::mt19937& rng) {
             // One sprite in ten is spread over the view; the other 18000 crowd into a strip one
             // unit deep at z 30 to 31. Cutting the value range evenly would give very uneven
             // parts.
             return i % 10 == 0 ? At(200 * unit(rng) - 100, 100 * unit(rng) - 50) : At(0, 30 + unit(rng));
         }},
    };
    for (const Case& c : cases) {
        // Seeded anew for each case, so a layout does not change when cases are added or reordered
        // before it.
        std::mt19937 rng(11);
        Sprites sprites;
        std::vector<RenderData> expected;
        for (int i = 0; i < 20000; ++i) {
            sprites.Add(c.place(i, rng));
            const float3& p = sprites.positions.back().Position;
            // A random position can fall exactly on the border, so the reference list uses the
            // view's own test instead of assuming everything placed is visible.
            if (c.view.Contains(p.x, p.z))
                expected.push_back({SpriteSheetRenderer::Order(p), {}, {}, sprites.data.back().color, 0});
        }
        std::stable_sort(expected.begin(), expected.end(), PositionComparer{});
        for (int threads : {1, 2, 3, 7, 0}) {
            jobs::SetThreadCount(threads);
            // Prepare fills the instance arrays without issuing draw calls. It is called directly
            // because the fixture's Draw is tied to kView.
            renderer.Prepare(c.view, sprites.positions, sprites.data);
            const auto& colors = renderer.LastInstances().colors;
            ASSERT_EQ(colors.size(), expected.size()) << c.name;
            for (size_t i = 0; i < colors.size(); ++i) {
                ASSERT_EQ(colors[i].r, expected[i].color.r) << c.name << ", place " << i << " on " << threads;
            }
        }
    }
}

TEST_F(SpriteSheetRendererTest, SmallerZDrawsFirstAndHeightBreaksTies) {
    Sprites sprites;
    sprites.Add(At(0, 10));
    sprites.Add(At(0, -10));
    sprites.Add(At(0, 0, -3));
    sprites.Add(At(0, 0));
    Draw(sprites);
    std::vector<float> order;
    for (const auto& c : renderer.LastInstances().colors) order.push_back(c.r);
    // Sprite 1 at z = -10 leads and sprite 0 at z = 10 ends. At z = 0 the higher sprite 3 comes
    // before sprite 2, which lies 3 below it.
    EXPECT_EQ(order, (std::vector<float>{1, 3, 2, 0}));
}

TEST_F(SpriteSheetRendererTest, QuadLiesFlatWithItsTopEdgeAlongTheHeading) {
    const float a = 0.7f;
    ecs::LocalToWorld l = At(3, 4);
    l.Forward = float3(std::sin(a), 0, std::cos(a));
    l.Right = float3(std::cos(a), 0, -std::sin(a));
    // Half the quad's height times the y scale gives the length checked below, 0.5 × 3 = 1.5.
    // Unequal x and y scales would show up if the two axes were swapped.
    const float4x4 m = SpriteSheetRenderer::SpriteMatrix(l, float3(2, 3, 1));
    const float3 up(m * float4(0, 0.5f, 0, 0));    // the quad's top edge direction
    const float3 normal(m * float4(0, 0, -1, 0));  // the quad faces −z before rotation
    EXPECT_NEAR(glm::length(glm::normalize(up) - l.Forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(up), 1.5f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::normalize(normal) - float3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(float3(m[3]), l.Position);
    EXPECT_NEAR(SpriteSheetRenderer::Yaw(l), -a, 1e-6f);
}

TEST_F(SpriteSheetRendererTest, ScaleMultipliesEverySpriteSize) {
    Sprites sprites;
    sprites.Add(At(1, 1), 5);
    Draw(sprites);
    // Copied out before the second Draw, which refills the instance arrays. The length of a matrix
    // column is the sprite's size along that axis.
    const float normal = glm::length(float3(renderer.LastInstances().matrices[0][0]));
    SpriteSheetRenderer::Scale = 2;
    Draw(sprites);
    const float4x4 doubled = renderer.LastInstances().matrices[0];
    EXPECT_FLOAT_EQ(normal, 5.0f);
    EXPECT_FLOAT_EQ(glm::length(float3(doubled[0])), 10.0f);
    EXPECT_FLOAT_EQ(glm::length(float3(doubled[1])), 10.0f);
}

TEST_F(SpriteSheetRendererTest, InstanceArraysCarryRectangleAndColour) {
    Sprites sprites;
    sprites.Add(At(0, 0));
    sprites.data[0].uv = float4(0.1f, 0.2f, 0.3f, 0.4f);
    sprites.data[0].color = float4(0.5f, 0.6f, 0.7f, 0.8f);
    Draw(sprites);
    EXPECT_EQ(renderer.LastInstances().uvs[0], sprites.data[0].uv);
    EXPECT_EQ(renderer.LastInstances().colors[0], sprites.data[0].color);
    EXPECT_EQ(recorder.Calls().at(0).texture, material.Texture(recorder));
}

TEST(ViewRectTest, MatchesTheCameraHeightAndAspect) {
    // The view is 100 deep and 177.8 wide around the camera's x and z, so x runs from about -78.9
    // to 98.9 and z from -30 to 70.
    const ViewRect r = ViewRect::FromCamera(float3(10, -80, 20), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(r.zMax - r.zMin, 100.0f);
    EXPECT_FLOAT_EQ(r.xMax - r.xMin, 100.0f * 16.0f / 9.0f);
    EXPECT_FLOAT_EQ((r.xMin + r.xMax) * 0.5f, 10.0f);
    EXPECT_FLOAT_EQ((r.zMin + r.zMax) * 0.5f, 20.0f);
}

}  // namespace
}  // namespace shoal
