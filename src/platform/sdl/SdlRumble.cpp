/*
 * Shakes one game controller, which it opens on the first request and looks for again once it is
 * detached.
 */
#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

namespace shoal {

SdlRumble::~SdlRumble() {
    Close();
}

void SdlRumble::Close() {
    // Once SDL's controller subsystem is down the pointer is no longer valid, so it is only
    // forgotten.
    if (_pad && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerClose(_pad);
    _pad = nullptr;
}

_SDL_GameController* SdlRumble::Pad() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        _pad = nullptr;
        return nullptr;
    }
    if (_pad && SDL_GameControllerGetAttached(_pad)) return _pad;
    Close();
    for (int i = 0; i < SDL_NumJoysticks() && !_pad; ++i) {
        if (SDL_IsGameController(i)) _pad = SDL_GameControllerOpen(i);
    }
    return _pad;
}

bool SdlRumble::Rumble(float strength, int milliseconds) {
    SDL_GameController* pad = Pad();
    if (!pad || milliseconds <= 0) return false;
    // Strength 0.5 gives 32767.5 + 0.5 = 32768, half the range; 1 gives 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF + 0.5f);
    // Both motors: a pad with only one still shakes.
    return SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace shoal
