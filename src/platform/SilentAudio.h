#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace shoal {

// Audio without a device: nothing is heard, every request is written down (the latest
// kMaxRecorded of each kind, so a long headless run stays small). Music "plays" until it is
// stopped or a test ends the track with FinishMusic.
class SilentAudio final : public IAudio {
public:
    static constexpr size_t kMaxRecorded = 1024;

    bool PlayMusic(std::string_view name) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    MusicState Music() const override { return _state; }

    bool PlaySound(std::string_view name) override;
    bool SoundPlaying(std::string_view name) const override;

    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetSoundVolume(float volume) override { soundVolume = volume; }

    // The current track runs out.
    void FinishMusic() { _state = MusicState::Stopped; }
    // Every sound's play ends.
    void FinishSounds() { _soundsGoing.clear(); }

    // What was asked, in order.
    std::vector<std::string> tracks;  // PlayMusic names
    std::vector<std::string> sounds;  // PlaySound names
    int pauses = 0;
    int resumes = 0;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    std::string current;  // the last track asked for

private:
    MusicState _state = MusicState::Stopped;
    std::vector<std::string> _soundsGoing;
};

// Rumble without a device: the pulses asked for, in order.
class SilentRumble final : public IRumble {
public:
    static constexpr size_t kMaxRecorded = SilentAudio::kMaxRecorded;
    struct Pulse {
        float strength;
        int milliseconds;
    };
    bool Rumble(float strength, int milliseconds) override;
    std::vector<Pulse> pulses;
};

}  // namespace shoal
