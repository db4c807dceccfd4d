/*
 * Runs the whole sprite group against a real entity manager, with a recording renderer in place of
 * a screen. Each frame updates the group, which queues its changes to entities in the command
 * buffer, and then plays that buffer back. Tags and deaths are therefore checked after playback,
 * and drawing is a separate step that needs a frame begun on the recorder.
 */
#include "render/SpriteSheetRendererGroup.h"

#include <gtest/gtest.h>

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityManager.h"
#include "platform/headless/RecordingRenderer.h"
#include "render/Atlas.h"
#include "render/UvFrames.h"

namespace shoal {
namespace {

class SpriteSheetRendererGroupTest : public ::testing::Test {
protected:
    void SetUp() override { group.SetView({-50, 50, -50, 50}); }

    // The x position alone decides whether the fish is in view, since y and z stay 0 and the view
    // spans -50 to 50.
    ecs::Entity Fish(float x, int frames, AnimationRepetition repetition) {
        ecs::LocalToWorld l;
        l.Position = float3(x, 0, 0);
        SpriteSheetAnimation_Data a;
        a.repetition = repetition;
        a.frameCount = frames;
        a.frameTimerMax = 0.1f;
        UvFrames list;
        for (int i = 0; i < frames; ++i) list.Add(UvFrame(float4(0.1f, 0.1f, 0.1f * static_cast<float>(i), 0)));
        return entities.CreateEntity(l, Sprite_Data{}, a, list);
    }

    // Playback must follow Update: the finished tag and the removal of dead particles take effect
    // on the entities there.
    void Frame(float dt) {
        group.Update(entities, barrier, dt);
        barrier.Playback(entities);
    }

    ecs::EntityManager entities;
    ecs::CommandBufferSystem barrier;
    SpriteSheetRendererGroup group;
    RecordingRenderer recorder;
};

TEST_F(SpriteSheetRendererGroupTest, AnimatesTagsFinishedOnesAndDrawsWhatIsInView) {
    const ecs::Entity once = Fish(0, 2, AnimationRepetition::Once);
    const ecs::Entity loop = Fish(10, 3, AnimationRepetition::Loop);
    Fish(500, 3, AnimationRepetition::Loop);  // out of view
    for (int i = 0; i < 4; ++i) Frame(0.1f);

    EXPECT_TRUE(entities.HasComponent<SpriteSheetAnimationFinished>(once));
    EXPECT_EQ(entities.GetComponent<SpriteSheetAnimation_Data>(once).currentFrame, 1);
    EXPECT_EQ(entities.GetComponent<SpriteSheetAnimation_Data>(loop).currentFrame, 1);  // 1, 2, 0, 1
    EXPECT_EQ(entities.GetComponent<Sprite_Data>(loop).uv, float4(0.1f, 0.1f, 0.1f, 0));

    recorder.BeginFrame({0, 0, 0, 1});
    // Draw returns the number of draw calls, not of sprites: the two visible fish share one call
    // as two instances.
    EXPECT_EQ(group.Draw(recorder), 1);
    EXPECT_EQ(recorder.InstanceCount(), 2);
}

TEST_F(SpriteSheetRendererGroupTest, ParticlesFadeAndDieAtPlayback) {
    ecs::LocalToWorld l;
    // The alpha is the lifetime left over the fade time, 0.15 / 0.2 = 0.75. The first frame leaves
    // 0.05 s, so the second one ends the particle.
    const ecs::Entity spark = entities.CreateEntity(l, Sprite_Data{}, ParticleLifetime{0.15f},
                                                    LifetimeAlpha{0.2f, {1, 1, 1, 1}, {1, 1, 1, 0}});
    Frame(0.1f);
    ASSERT_TRUE(entities.Exists(spark));
    // The colour is set from the lifetime left before this frame's countdown.
    EXPECT_FLOAT_EQ(entities.GetComponent<Sprite_Data>(spark).color.a, 0.75f);
    Frame(0.1f);
    EXPECT_FALSE(entities.Exists(spark));
}

TEST_F(SpriteSheetRendererGroupTest, NothingInViewDrawsNothing) {
    Fish(500, 3, AnimationRepetition::Loop);
    Frame(0.1f);
    recorder.BeginFrame({0, 0, 0, 1});
    EXPECT_EQ(group.Draw(recorder), 0);
    EXPECT_TRUE(recorder.Calls().empty());
}

}  // namespace
}  // namespace shoal
