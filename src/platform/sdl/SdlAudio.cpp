/*
 * Plays short sounds and one music track through SDL_mixer, turning failures into silence and a
 * false result. Open has to succeed before anything plays, and Close releases the device and all
 * loaded audio so that Open can be called again. Sounds are decoded once and cached by name, while
 * a track is read afresh for each play and its bytes are held as long as it is loaded. Volumes are
 * kept in fields, so they can be set before the device opens.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "platform/AudioFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"

namespace shoal {
namespace {

// Our tracks are well under a megabyte or two; the kind's 4 MB cap refuses anything far larger.
constexpr FileKind kSoundKind = FileKind::Layout;

// If the mixer fails, the subsystem is shut down again, so a second attempt starts SDL audio anew
// and can pick another driver.
bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Clamping matters because SDL_mixer takes a negative volume as a query. Adding 0.5 rounds to
// nearest: with a maximum of 128, 0.7 gives 90.1 and so 90.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open() {
    if (_open) return true;
    if (!TryOpen()) {
        Log::Message(fmt::format("[audio] no device ({}), using the dummy driver", Mix_GetError()));
        // SDL reads this variable when audio starts, so it is set between the two attempts. It
        // stays set for the process, and a later Open uses the dummy driver too.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!TryOpen()) {
            Log::Warning(fmt::format("[audio] cannot open the dummy driver: {}", Mix_GetError()));
            return false;
        }
    }
    _open = true;
    Mix_VolumeMusic(MixVolume(_musicVolume));
    return true;
}

void SdlAudio::Close() {
    if (!_open) return;
    // Channels stop before their chunks are freed, and chunks and music go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    FreeMusic();
    for (auto& [name, sound] : _sounds) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    }
    _sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
}

const char* SdlAudio::DriverName() const {
    const char* name = _open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

std::filesystem::path SdlAudio::FileFor(std::string_view name) const {
    const std::filesystem::path dir = _directory.empty() ? Resources::AssetDirectory() / "audio" : _directory;
    return dir / (std::string(name) + ".wav");
}

std::string SdlAudio::ReadChecked(std::string_view name) {
    if (!Resources::IsSafePath(name)) {
        Log::Warning(fmt::format("[audio] refused sound name \"{}\"; silent", name));
        return {};
    }
    const std::filesystem::path file = FileFor(name);
    FileContents contents = SafeFile::Read(file, kSoundKind);
    // The content check runs only when the read itself succeeded, so the log names the first
    // cause.
    std::string problem = contents.missing ? "no such file" : contents.problem;
    if (problem.empty()) problem = AudioFile::Problem(contents.bytes);
    if (!problem.empty()) {
        Log::Warning(fmt::format("[audio] cannot read {}: {}; silent", file.string(), problem));
        return {};
    }
    return std::move(contents.bytes);
}

SdlAudio::Sound& SdlAudio::SoundFor(std::string_view name) {
    if (auto found = _sounds.find(name); found != _sounds.end()) return found->second;
    // The entry is added before loading, so a failed name stays cached with a null chunk and is
    // not read again until Close empties the map.
    Sound& sound = _sounds[std::string(name)];
    const std::string bytes = ReadChecked(name);
    if (bytes.empty()) return sound;
    // The chunk is decoded into SDL_mixer's own buffer, so the bytes may go.
    sound.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!sound.chunk) {
        Log::Warning(fmt::format("[audio] cannot decode {}: {}; silent", FileFor(name).string(), Mix_GetError()));
        return sound;
    }
    // A new chunk starts at full volume, so the stored setting is applied here.
    Mix_VolumeChunk(sound.chunk, MixVolume(_soundVolume));
    return sound;
}

bool SdlAudio::PlaySound(std::string_view name) {
    if (!_open) return false;
    Sound& sound = SoundFor(name);
    if (!sound.chunk) return false;
    // -1 asks for the first free channel; if all are busy the result is -1 and the play counts as
    // failed.
    sound.channel = Mix_PlayChannel(-1, sound.chunk, 0);
    return sound.channel >= 0;
}

bool SdlAudio::SoundPlaying(std::string_view name) const {
    if (!_open) return false;
    const auto found = _sounds.find(name);
    if (found == _sounds.end() || !found->second.chunk || found->second.channel < 0) return false;
    const Sound& sound = found->second;
    // A channel is reused once its sound ends, so being busy is not enough: if another sound now
    // plays there, the chunk differs and the answer is false. Only the latest play of a name is
    // tracked.
    return Mix_Playing(sound.channel) != 0 && Mix_GetChunk(sound.channel) == sound.chunk;
}

// The order matters: playback stops and the music object goes before the bytes it streams from.
void SdlAudio::FreeMusic() {
    if (!_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
    _musicBytes.clear();
}

bool SdlAudio::PlayMusic(std::string_view name) {
    if (!_open || _refusedTracks.contains(name)) return false;
    // Read before the old track is released, so a name that cannot be read leaves the current
    // music playing.
    std::string bytes = ReadChecked(name);
    if (bytes.empty()) {
        _refusedTracks.emplace(name);
        return false;
    }
    // Has to come before _musicBytes is replaced, since the old track still streams from it.
    FreeMusic();
    _musicBytes = std::move(bytes);
    _music = Mix_LoadMUS_RW(SDL_RWFromConstMem(_musicBytes.data(), static_cast<int>(_musicBytes.size())), 1);
    if (!_music || Mix_PlayMusic(_music, 0) != 0) {
        Log::Warning(fmt::format("[audio] cannot play {}: {}; silent", FileFor(name).string(), Mix_GetError()));
        FreeMusic();
        _refusedTracks.emplace(name);
        return false;
    }
    return true;
}

void SdlAudio::PauseMusic() {
    if (_music) Mix_PauseMusic();
}

void SdlAudio::ResumeMusic() {
    if (_music) Mix_ResumeMusic();
}

void SdlAudio::StopMusic() {
    FreeMusic();
}

MusicState SdlAudio::Music() const {
    // A track that ended by itself leaves _music set, so the mixer is asked as well. Paused music
    // still counts as playing there, hence the second test.
    if (!_music || Mix_PlayingMusic() == 0) return MusicState::Stopped;
    return Mix_PausedMusic() != 0 ? MusicState::Paused : MusicState::Playing;
}

void SdlAudio::SetMusicVolume(float volume) {
    _musicVolume = volume;
    if (_open) Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudio::SetSoundVolume(float volume) {
    _soundVolume = volume;
    // Updates the chunks already decoded; later ones take the stored volume in SoundFor.
    for (auto& [name, sound] : _sounds) {
        if (sound.chunk) Mix_VolumeChunk(sound.chunk, MixVolume(volume));
    }
}

}  // namespace shoal
