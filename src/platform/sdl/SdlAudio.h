#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace shoal {

// The audio device through SDL_mixer. Machines without a sound card get SDL's dummy driver, so
// the game runs the same everywhere (silently there). Sounds and tracks are <directory>/<name>.wav,
// read through SafeFile and checked before SDL_mixer decodes them from memory; a file that is
// missing or refused is logged once and stays silent.
class SdlAudio final : public IAudio {
public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    // True once a device (real or dummy) is open.
    bool Open();
    void Close();
    bool IsOpen() const { return _open; }
    // The SDL audio driver in use ("dummy", "pulseaudio", ...); empty when closed.
    const char* DriverName() const;
    // Where named sounds are found (the asset directory's audio/ unless set).
    void SetDirectory(std::filesystem::path directory) { _directory = std::move(directory); }

    bool PlayMusic(std::string_view name) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    MusicState Music() const override;
    bool PlaySound(std::string_view name) override;
    bool SoundPlaying(std::string_view name) const override;
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;  // nullptr: missing or refused (logged once)
        int channel = -1;            // where it last played
    };

    // The file's bytes, checked; empty (and logged once) when missing or refused.
    std::string ReadChecked(std::string_view name);
    std::filesystem::path FileFor(std::string_view name) const;
    Sound& SoundFor(std::string_view name);
    void FreeMusic();

    bool _open = false;
    std::filesystem::path _directory;
    std::map<std::string, Sound, std::less<>> _sounds;
    std::set<std::string, std::less<>> _refusedTracks;
    // SDL_mixer streams a track from these bytes while it plays.
    std::string _musicBytes;
    _Mix_Music* _music = nullptr;
    float _soundVolume = 1.0f;
    float _musicVolume = 1.0f;
};

}  // namespace shoal
