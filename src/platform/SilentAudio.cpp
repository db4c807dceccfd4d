#include "platform/SilentAudio.h"

#include <algorithm>

namespace shoal {

bool SilentAudio::PlayMusic(std::string_view name) {
    tracks.emplace_back(name);
    current = name;
    _state = MusicState::Playing;
    return true;
}

void SilentAudio::PauseMusic() {
    ++pauses;
    if (_state == MusicState::Playing) _state = MusicState::Paused;
}

void SilentAudio::ResumeMusic() {
    ++resumes;
    if (_state == MusicState::Paused) _state = MusicState::Playing;
}

void SilentAudio::StopMusic() {
    _state = MusicState::Stopped;
}

bool SilentAudio::PlaySound(std::string_view name) {
    sounds.emplace_back(name);
    if (!SoundPlaying(name)) _soundsGoing.emplace_back(name);
    return true;
}

bool SilentAudio::SoundPlaying(std::string_view name) const {
    return std::find(_soundsGoing.begin(), _soundsGoing.end(), name) != _soundsGoing.end();
}

bool SilentRumble::Rumble(float strength, int milliseconds) {
    pulses.push_back({strength, milliseconds});
    return true;
}

}  // namespace shoal
