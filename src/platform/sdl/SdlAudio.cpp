#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <cstdlib>

#include "platform/Log.h"

namespace shoal {
namespace {

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open() {
    if (_open) return true;
    if (!TryOpen()) {
        Log::Message(fmt::format("[audio] no device ({}), using the dummy driver", Mix_GetError()));
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!TryOpen()) {
            Log::Warning(fmt::format("[audio] cannot open the dummy driver: {}", Mix_GetError()));
            return false;
        }
    }
    _open = true;
    return true;
}

void SdlAudio::Close() {
    if (!_open) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
}

const char* SdlAudio::DriverName() const {
    const char* name = _open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

}  // namespace shoal
