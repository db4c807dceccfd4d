#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/SilentAudio.h"

namespace shoal {
namespace {

TEST(AudioTest, SilentStandInsUntilInstalledAndAgainAfterAReset) {
    Services::ResetAll();
    // The stand-in answers and remembers.
    EXPECT_TRUE(Audio::Device().PlaySound("tap"));
    EXPECT_TRUE(Audio::Rumble().Rumble(0.5f, 40));
    EXPECT_EQ(dynamic_cast<SilentAudio&>(Audio::Device()).sounds, std::vector<std::string>{"tap"});

    SilentAudio mine;
    SilentRumble myRumble;
    Audio::Install(&mine);
    Audio::InstallRumble(&myRumble);
    Audio::Device().PlayMusic("music_reef");
    Audio::Rumble().Rumble(1.0f, 60);
    EXPECT_EQ(mine.tracks, std::vector<std::string>{"music_reef"});
    ASSERT_EQ(myRumble.pulses.size(), 1u);

    // Only the installed one is taken out.
    SilentAudio other;
    Audio::Uninstall(&other);
    EXPECT_EQ(&Audio::Device(), &mine);
    Audio::Uninstall(&mine);
    EXPECT_NE(&Audio::Device(), &mine);

    // myRumble was never uninstalled, so this takes it out before the local object is destroyed.
    Services::ResetAll();
    EXPECT_NE(&Audio::Rumble(), &myRumble);
    EXPECT_TRUE(dynamic_cast<SilentRumble&>(Audio::Rumble()).pulses.empty());
}

TEST(AudioTest, TheSilentRecordKeepsTheLatestRequestsOnly) {
    SilentAudio audio;
    for (int i = 0; i < 5000; ++i) audio.PlaySound(i % 2 == 0 ? "tap" : "coin");
    EXPECT_LE(audio.sounds.size(), SilentAudio::kMaxRecorded);
    EXPECT_GE(audio.sounds.size(), SilentAudio::kMaxRecorded / 2);
    EXPECT_EQ(audio.sounds.back(), "coin");
    // The last index, 4999, is odd and plays "coin"; 4998 plays "tap".
    EXPECT_EQ(audio.sounds[audio.sounds.size() - 2], "tap");
}

}  // namespace
}  // namespace shoal
