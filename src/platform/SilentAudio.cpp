/*
 * Records audio and rumble requests in bounded lists, while a music state and a list of sounding
 * names let queries answer as if something played.
 */
#include "platform/SilentAudio.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace shoal {
namespace {

// Drops the oldest half when full: with a limit of 1024, the 1025th item removes 512 and leaves
// 513, so the costly shift is rare.
template <class T>
void Keep(std::vector<T>& list, T item, size_t most) {
    if (list.size() >= most) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(most / 2));
    list.push_back(std::move(item));
}

}  // namespace

bool SilentAudio::PlayMusic(std::string_view name) {
    Keep(tracks, std::string(name), kMaxRecorded);
    current = name;
    _state = MusicState::Playing;
    return true;
}

void SilentAudio::PauseMusic() {
    ++pauses;
    // Only playing music can pause; after a stop the call is counted but changes no state.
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
    Keep(sounds, std::string(name), kMaxRecorded);
    // A name is listed once however often it is played.
    if (!SoundPlaying(name)) _soundsGoing.emplace_back(name);
    return true;
}

bool SilentAudio::SoundPlaying(std::string_view name) const {
    return std::find(_soundsGoing.begin(), _soundsGoing.end(), name) != _soundsGoing.end();
}

bool SilentRumble::Rumble(float strength, int milliseconds) {
    Keep(pulses, Pulse{strength, milliseconds}, kMaxRecorded);
    return true;
}

}  // namespace shoal
