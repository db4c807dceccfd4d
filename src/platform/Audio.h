#pragma once

#include <string_view>

namespace shoal {

// Where the music is: a track that ran out (or never started) is Stopped; a paused one resumes
// where it stopped.
enum class MusicState { Stopped, Playing, Paused };

// Music and short sounds by name ("tap", "music_reef"): the backend finds the file. Every call is
// safe without a device or a file; such a call simply makes no sound.
class IAudio {
public:
    virtual ~IAudio() = default;

    // The named track from its beginning, in place of the current one. False when it cannot play.
    virtual bool PlayMusic(std::string_view name) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual MusicState Music() const = 0;

    // One play of the named sound over whatever else plays. False when it cannot play.
    virtual bool PlaySound(std::string_view name) = 0;
    // The sound's last play is still going.
    virtual bool SoundPlaying(std::string_view name) const = 0;

    // 0 (silent) to 1 (full).
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
};

// A device that can shake (a gamepad's motors).
class IRumble {
public:
    virtual ~IRumble() = default;
    // Strength 0 to 1 for `milliseconds`. False when nothing could rumble.
    virtual bool Rumble(float strength, int milliseconds) = 0;
};

// The audio and rumble the game reaches. Until a backend installs its own, silent stand-ins
// answer (they remember what was asked, see SilentAudio.h), so the game and its tests run
// without a device. The caller of Install keeps ownership; a reset of the run returns the
// stand-ins.
class Audio {
public:
    static IAudio& Device();
    static IRumble& Rumble();

    static void Install(IAudio* audio);
    static void InstallRumble(IRumble* rumble);
    // Back to the stand-in, only when `audio` (or `rumble`) is the one installed.
    static void Uninstall(const IAudio* audio);
    static void UninstallRumble(const IRumble* rumble);
};

}  // namespace shoal
