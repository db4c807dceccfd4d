#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/GameApp.h"
#include "platform/Audio.h"
#include "platform/SilentAudio.h"
#include "platform/headless/HeadlessBackend.h"
#include "services/GameMusic.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

// The running game wires its feedback at start-up: music from the first frames, the driver's
// pulses to the rumble, eaten fish to the eat sound.
TEST(GameAppAudioTest, TheRunPlaysMusicAndRoutesTheDriversFeedback) {
    test::ResetGame();
    const auto dir = std::filesystem::temp_directory_path() / ("shoal-app-audio-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    SilentAudio audio;
    SilentRumble rumble;
    Audio::Install(&audio);
    Audio::InstallRumble(&rumble);
    GameOptions::SetSound(true);
    GameOptions::SetVibrate(true);

    LaunchOptions options;
    options.dataDir = dir.string();
    options.frames = 10;
    GameApp app(options);
    HeadlessBackend backend;
    // Halfway through the run, the driver is asked for feedback as the game would.
    Engine::Phases().Add(FramePhase::Triggers, "feedback", StepOrder::Normal, [](const FrameStep&) {
        if (Time::FrameCount() == 5) GameBase::DoEatFish(0);
    });
    EXPECT_EQ(app.Run(backend), 0);

    ASSERT_EQ(audio.tracks.size(), 1u);
    const auto list = GameMusic::DefaultPlayList();
    EXPECT_NE(std::find(list.begin(), list.end(), audio.current), list.end());
    EXPECT_EQ(audio.sounds, std::vector<std::string>{"eat"});
    EXPECT_EQ(rumble.pulses.size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shoal
