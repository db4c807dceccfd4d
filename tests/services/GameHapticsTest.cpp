/*
 * Checks which rumble pulses and sounds come out of the driver's calls, with recorders in place of
 * the real devices. SetUp installs the preferences and devices, initialises GameBase and then
 * attaches haptics and sounds, so a call such as DoEatFish can reach both. The tests move time
 * with StepFrames and end playing sounds with FinishSounds, which lets them tell a limited effect
 * from a silenced one.
 */
#include "services/GameHaptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/SilentAudio.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/GameSounds.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

using Strings = std::vector<std::string>;

// The driver's feedback as the running game wires it: the driver, these haptics and sounds, and
// recording stand-ins for the device.
class GameHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        PlayerPrefs::Install(&prefs);
        Audio::Install(&audio);
        // The player's options are not part of the run's reset.
        GameOptions::SetSound(true);
        GameOptions::SetVibrate(true);
        Audio::InstallRumble(&rumble);
        GameBase::Init();
        GameHaptics::Install();
        GameSounds::Start();
    }
    void TearDown() override {
        test::ResetGame();
        // The store is a member of this fixture, so the global pointer to it is cleared before it
        // is destroyed, and only after the reset has run.
        PlayerPrefs::Install(nullptr);
    }

    InMemoryPreferences prefs;
    SilentAudio audio;
    SilentRumble rumble;
    HeadlessBackend backend;
};

TEST_F(GameHapticsTest, TenFishWithinATenthOfASecondGiveOneLightPulse) {
    for (int i = 0; i < 10; ++i) {
        GameBase::DoEatFish(0);
        if (i % 2 == 1) test::StepFrames(backend, 1);  // five frames: 0.083 s
    }
    ASSERT_EQ(rumble.pulses.size(), 1u);
    EXPECT_EQ(rumble.pulses[0].strength, GameHaptics::kLightStrength);
    EXPECT_EQ(rumble.pulses[0].milliseconds, GameHaptics::kLightMilliseconds);
    // Seven frames have now passed since the first pulse, 7 / 60 = 0.117 s, so the next fish is
    // outside the tenth of a second and pulses again.
    test::StepFrames(backend, 2);
    GameBase::DoEatFish(0);
    EXPECT_EQ(rumble.pulses.size(), 2u);
}

TEST_F(GameHapticsTest, SoftPulseIsWeakerAndFollowsTheVibrateSetting) {
    GameBase::DoVibrateSoft();
    // Two soft pulses in the same frame both get through; the spacing applied to eating does not
    // hold for them.
    GameBase::DoVibrateSoft();
    ASSERT_EQ(rumble.pulses.size(), 2u);
    EXPECT_LT(rumble.pulses[0].strength, GameHaptics::kLightStrength);
    GameOptions::SetVibrate(false);
    GameBase::DoVibrateSoft();
    GameBase::DoVibrate();
    GameBase::DoEatFish(0);
    EXPECT_EQ(rumble.pulses.size(), 2u);
}

TEST_F(GameHapticsTest, EatSoundDoesNotPlayOverItself) {
    // The first sound counts as playing until FinishSounds, so the four calls after it add
    // nothing.
    for (int i = 0; i < 5; ++i) GameBase::DoEatFish(0);
    EXPECT_EQ(audio.sounds, Strings{"eat"});
    audio.FinishSounds();
    GameBase::DoEatFish(0);
    EXPECT_EQ(audio.sounds, (Strings{"eat", "eat"}));
    // Starting twice does not double the sound.
    GameSounds::Start();
    audio.FinishSounds();
    GameBase::DoEatFish(0);
    EXPECT_EQ(audio.sounds.size(), 3u);
}

TEST_F(GameHapticsTest, TapEatAndCoinAreSilentWithTheSoundOff) {
    GameBase::DoSoundTap();
    GameSounds::PlayCoin();
    EXPECT_EQ(audio.sounds, (Strings{"tap", "coin"}));
    GameOptions::SetSound(false);
    // Ends the earlier sounds, so the silence that follows must come from the setting and not from
    // a sound still playing.
    audio.FinishSounds();
    GameBase::DoSoundTap();
    GameSounds::PlayCoin();
    GameBase::DoEatFish(0);
    EXPECT_EQ(audio.sounds.size(), 2u);
}

}  // namespace
}  // namespace shoal
