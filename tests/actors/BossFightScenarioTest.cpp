#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "actors/Boss.h"
#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "render/Atlas.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

// The boss level played headless in the real game scene, from the menu's start button: a player
// who eats to stay big and then runs the boss down wins; one who does nothing loses.
class BossFightScenarioTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        Atlas::ResetInstance();
        PrefsFixture::SetUp();
        Random::Seed(7);
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameOptions::SetMission(9);  // the first boss level
        InstallGameFrame();
        BuildGameScene({600, 7});
        ui.Step(2);
        EXPECT_TRUE(ui.Press("UI/Menu/Start"));
        ui.Step(1);
        player = PlayerTargetBehaviour::Instance();
        boss = World::FindObjectOfType<Boss>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(boss, nullptr);
        player->OnEndGame.Subscribe([this](bool) {
            if (ended) return;
            ended = true;
            won = GameOptions::LevelBossEaten;
            endFrame = frame;
        });
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }

    // Plays until the level ends or `frames` have passed; `steer` gives the stick each frame.
    template <typename Steer>
    void Play(int frames, Steer steer) {
        for (frame = 0; frame < frames && !ended; ++frame) {
            Input::SetStick(steer());
            ui.Step(1);
        }
    }

    static float2 Towards(const float3& from, const float3& to) {
        const float2 d(to.x - from.x, to.z - from.z);
        return glm::length(d) > 1e-3f ? glm::normalize(d) : float2(0);
    }

    UiTestHarness ui;
    PlayerTargetBehaviour* player = nullptr;
    Boss* boss = nullptr;
    bool ended = false;
    bool won = false;
    int frame = 0;
    int endFrame = -1;
};

// Circles through the tank while it is not bigger than the boss (keeping away from it when it
// comes close), and runs straight at it while it is.
TEST_F(BossFightScenarioTest, EatingToStayBigThenChasingWinsWithinAMinute) {
    const float phase = 3;  // where on its circle through the tank it starts
    Play(60 * 60, [&] {
        const float3 at = player->transform().position();
        const float3 bossAt = boss->transform().position();
        if (player->Size > boss->Size) {
            // From the arena's middle the boss would flee out of the player's reach: come at it
            // from the outside until close, then straight on.
            const float3 outside = glm::length(bossAt) > 1 ? bossAt + 50.0f * glm::normalize(bossAt) : bossAt;
            const bool close = glm::distance(at, bossAt) < 40 || glm::distance(at, outside) < 20;
            return Towards(at, close ? bossAt : glm::clamp(outside, float3(-190), float3(190)));
        }
        if (glm::distance(at, bossAt) < boss->TargetDistance + 25) return Towards(bossAt, at);
        const float t = static_cast<float>(frame) / 60.0f + phase;
        return float2(std::sin(t * 0.8f), std::cos(t * 0.8f));
    });
    Log::Message(fmt::format("[test] boss fight: won {} after {:.1f} s, health {:.1f} of {:.1f}", won, endFrame / 60.0f,
                             player->Health, player->HealthMax));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(won);
}

TEST_F(BossFightScenarioTest, APassivePlayerLoses) {
    Play(150 * 60, [] { return float2(0); });
    Log::Message(fmt::format("[test] passive: ended {} won {} after {:.1f} s", ended, won, endFrame / 60.0f));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(won);
}

}  // namespace
}  // namespace shoal
