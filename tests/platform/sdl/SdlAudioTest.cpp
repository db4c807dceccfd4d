#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/GameBase.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/sdl/SdlRumble.h"
#include "services/GameHaptics.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

using namespace std::string_literals;

const std::filesystem::path kShippedAudio = std::filesystem::path(SHOAL_SOURCE_DIR) / "assets" / "audio";

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Waits (up to `seconds`) while the mixer still plays the sound.
void WaitWhilePlaying(const SdlAudio& audio, const char* name, double seconds) {
    for (double waited = 0; audio.SoundPlaying(name) && waited < seconds; waited += 0.02) SDL_Delay(20);
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetAll();
        Log::SetCapture([this](std::string_view line, bool) {
            if (line.starts_with("[audio] cannot") || line.starts_with("[audio] refused")) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetCapture({});
        Services::ResetAll();
    }
    std::vector<std::string> lines;
};

TEST_F(SdlAudioTest, DiskDriverRecordsTheCoinChime) {
    const auto dir = test::FreshTempDir("audio", "disk");
    const auto output = dir / "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        SdlAudio audio;
        audio.SetDirectory(kShippedAudio);
        ASSERT_TRUE(audio.Open());
        EXPECT_STREQ(audio.DriverName(), "disk");
        ASSERT_TRUE(audio.PlaySound("coin"));
        EXPECT_TRUE(audio.SoundPlaying("coin"));
        WaitWhilePlaying(audio, "coin", 2.0);
        EXPECT_FALSE(audio.SoundPlaying("coin"));
        audio.Close();
    }
    const FileContents written = SafeFile::Read(output, FileKind::Picture);
    ASSERT_TRUE(written.ok()) << written.problem;
    // 16-bit stereo at 44.1 kHz: the chime is well over a tenth of a second of clearly audible samples.
    size_t loud = 0;
    for (size_t i = 0; i + 1 < written.bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, written.bytes.data() + i, 2);
        if (sample > 1000 || sample < -1000) ++loud;
    }
    EXPECT_GT(loud, 2u * 4410u) << written.bytes.size() << " bytes written";
    std::filesystem::remove_all(dir);
}

TEST_F(SdlAudioTest, MissingOrHostileFilesPlayNothingAndAreLoggedOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = test::FreshTempDir("audio", "files");
    // A header that promises two gigabytes of samples; plain noise; an Ogg page of nonsense; a FIFO that
    // would block a reader.
    std::string huge = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0data"s;
    huge += std::string("\xF0\xFF\xFF\x7F", 4) + std::string(16, '\x01');
    WriteFile(dir / "huge.wav", huge);
    WriteFile(dir / "noise.wav", std::string(4000, '\x5A'));
    WriteFile(dir / "ogg.wav", "OggS" + std::string(4000, '\x33'));
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    std::filesystem::copy_file(kShippedAudio / "coin.wav", dir / "good.wav");

    SdlAudio audio;
    audio.SetDirectory(dir);
    ASSERT_TRUE(audio.Open());
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"missing", "huge", "noise", "ogg", "fifo", "../good"}) {
            EXPECT_FALSE(audio.PlaySound(name)) << name;
            EXPECT_FALSE(audio.SoundPlaying(name)) << name;
        }
        EXPECT_FALSE(audio.PlayMusic("huge"));
        EXPECT_EQ(audio.Music(), MusicState::Stopped);
    }
    // One line for each sound, one for the refused track: none repeats.
    EXPECT_EQ(lines.size(), 7u) << fmt::format("{}", fmt::join(lines, "\n"));

    // A good track still plays, pauses where it is and resumes.
    ASSERT_TRUE(audio.PlayMusic("good"));
    EXPECT_EQ(audio.Music(), MusicState::Playing);
    audio.PauseMusic();
    EXPECT_EQ(audio.Music(), MusicState::Paused);
    audio.ResumeMusic();
    EXPECT_EQ(audio.Music(), MusicState::Playing);
    // Played once, it runs out by itself: that is when the game draws the next track.
    for (double waited = 0; audio.Music() == MusicState::Playing && waited < 3.0; waited += 0.02) SDL_Delay(20);
    EXPECT_EQ(audio.Music(), MusicState::Stopped);
    ASSERT_TRUE(audio.PlayMusic("good"));
    audio.StopMusic();
    EXPECT_EQ(audio.Music(), MusicState::Stopped);
    audio.Close();
    std::filesystem::remove_all(dir);
}

struct RumbleSeen {
    int calls = 0;
    Uint16 low = 0;
    Uint16 high = 0;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* seen = static_cast<RumbleSeen*>(userdata);
    ++seen->calls;
    seen->low = low;
    seen->high = high;
    return 0;
}

TEST_F(SdlAudioTest, DriverVibrationRumblesAConnectedGamepad) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlRumble rumble;
    // No pad: nothing to shake, and nothing goes wrong.
    EXPECT_FALSE(rumble.Rumble(1.0f, 50));

    RumbleSeen seen;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &seen;
    desc.Rumble = &RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));

    // The game's light pulse, through the driver, reaches the pad at full strength of its kind.
    Audio::InstallRumble(&rumble);
    GameHaptics::Install();
    GameBase::DoVibrate();
    ASSERT_EQ(seen.calls, 1);
    const auto light = static_cast<Uint16>(GameHaptics::kLightStrength * 0xFFFF + 0.5f);
    EXPECT_EQ(seen.low, light);
    EXPECT_EQ(seen.high, light);
    GameBase::DoVibrateSoft();
    ASSERT_EQ(seen.calls, 2);
    EXPECT_LT(seen.low, light);
    EXPECT_GT(seen.low, 0);

    // Unplugged: the rumble lets the pad go and asks nothing more of it.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    EXPECT_FALSE(rumble.Rumble(1.0f, 50));
    EXPECT_EQ(seen.calls, 2);
    Audio::UninstallRumble(&rumble);
    rumble.Close();
    SDL_Quit();
}

}  // namespace
}  // namespace shoal
