/*
 * Drives the game's music through real frames on a silent audio backend and checks when a track is
 * drawn, paused, resumed or left alone. The fixture resets the game, then installs its own
 * preferences and audio, so each test creates the music only after both are in place. Tests switch
 * the sound setting or call the static controls, step frames, and read the result from the audio's
 * track list and state.
 */
#include "services/GameMusic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/SilentAudio.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

const std::vector<std::string> kTracks{"music_reef", "music_drift", "music_current"};

class GameMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        PlayerPrefs::Install(&prefs);
        Audio::Install(&audio);
        // The player's options are not part of the run's reset.
        GameOptions::SetSound(true);
        GameOptions::SetVibrate(true);
        Log::SetCapture([this](std::string_view line, bool) {
            if (line.starts_with("[music]")) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        // The capture writes into this fixture's lines, so it is removed before the fixture goes.
        // The reset still runs with the test's store installed, which is taken out last.
        Log::SetCapture({});
        test::ResetGame();
        PlayerPrefs::Install(nullptr);
    }
    void Step(int frames) { test::StepFrames(backend, frames); }

    InMemoryPreferences prefs;
    SilentAudio audio;
    HeadlessBackend backend;
    std::vector<std::string> lines;
};

TEST_F(GameMusicTest, StartsByItselfAndDrawsTheNextTrackOnlyWhenOneRunsOut) {
    GameMusic& music = GameMusic::Create(kTracks);
    Step(1);
    ASSERT_EQ(audio.tracks.size(), 1u);
    EXPECT_EQ(audio.current, kTracks[static_cast<size_t>(music.song())]);
    Step(30);
    EXPECT_EQ(audio.tracks.size(), 1u);
    // Ending the track by hand is what triggers the second draw, one frame later. Only the count
    // is compared, so drawing the same song twice in a row would also pass.
    audio.FinishMusic();
    Step(1);
    EXPECT_EQ(audio.tracks.size(), 2u);
    EXPECT_EQ(audio.Music(), MusicState::Playing);
    EXPECT_EQ(audio.musicVolume, music.Volume);
}

TEST_F(GameMusicTest, FollowsTheSoundSettingWithoutDrawingANewTrack) {
    GameMusic& music = GameMusic::Create(kTracks);
    Step(1);
    const int song = music.song();

    // Through the settings screen's call ...
    GameOptions::SetSound(false);
    // No frame runs between the setting and this check, so the pause must come from the call
    // itself and not from the per-frame update.
    GameMusic::PlayPause();
    EXPECT_EQ(audio.Music(), MusicState::Paused);
    Step(10);
    GameOptions::SetSound(true);
    GameMusic::PlayPause();
    EXPECT_EQ(audio.Music(), MusicState::Playing);
    Step(10);

    // ... and when the setting changes anywhere else.
    GameOptions::SetSound(false);
    Step(1);
    EXPECT_EQ(audio.Music(), MusicState::Paused);
    GameOptions::SetSound(true);
    Step(1);
    EXPECT_EQ(audio.Music(), MusicState::Playing);

    EXPECT_EQ(audio.tracks.size(), 1u);
    EXPECT_EQ(music.song(), song);
    EXPECT_EQ(audio.current, kTracks[static_cast<size_t>(song)]);
}

TEST_F(GameMusicTest, AdsPauseAndResumeWhileTheSoundIsOnOnly) {
    GameMusic& music = GameMusic::Create(kTracks);
    Step(1);
    GameMusic::OnPauseGameMusic(true);
    EXPECT_TRUE(music.paused());
    EXPECT_EQ(audio.Music(), MusicState::Paused);
    // Held: the frames do not restart it.
    Step(10);
    EXPECT_EQ(audio.Music(), MusicState::Paused);
    GameMusic::OnPauseGameMusic(false);
    EXPECT_FALSE(music.paused());
    EXPECT_EQ(audio.Music(), MusicState::Playing);

    // With the sound off the notification changes nothing, in either direction.
    GameOptions::SetSound(false);
    GameMusic::PlayPause();
    // Taken while the music is already paused by the setting, so an equal count afterwards proves
    // that the notification did not resume it even briefly.
    const int resumes = audio.resumes;
    GameMusic::OnPauseGameMusic(false);
    EXPECT_TRUE(music.paused());
    EXPECT_EQ(audio.resumes, resumes);
    GameMusic::Play();  // a direct Play with the sound off only clears the hold
    // The hold was just cleared, so a false here shows that the pause notification was ignored.
    // The audio still stays paused over the next frames because the setting is off.
    GameMusic::OnPauseGameMusic(true);
    EXPECT_FALSE(music.paused());
    Step(5);
    EXPECT_EQ(audio.Music(), MusicState::Paused);
    EXPECT_EQ(audio.tracks.size(), 1u);
}

TEST_F(GameMusicTest, AnEmptyPlayListPlaysNothingAndSaysSoOnce) {
    GameMusic& music = GameMusic::Create({});
    Step(5);
    GameMusic::Play();
    GameMusic::PlayPause();
    GameMusic::OnPauseGameMusic(false);
    Step(5);
    EXPECT_TRUE(audio.tracks.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"[music] the play list is empty; no music"});
    // The index reads 0 even though the list has no entry 0, so it must not be used to look up a
    // track when the list is empty.
    EXPECT_EQ(music.song(), 0);
}

TEST_F(GameMusicTest, TheFirstCopyStaysTheOneThatPlays) {
    GameMusic& first = GameMusic::Create(kTracks);
    GameMusic::Create({"other"});
    EXPECT_EQ(GameMusic::Instance(), &first);
    Step(3);
    ASSERT_EQ(audio.tracks.size(), 1u);
    EXPECT_NE(audio.current, "other");
}

}  // namespace
}  // namespace shoal
