#pragma once

#include "platform/Audio.h"

struct _SDL_GameController;

namespace shoal {

// Rumble through the first connected gamepad that SDL knows as a game controller; nothing
// without one. The pad is opened on first use (SDL counts our reference beside the backend's)
// and again after it was unplugged.
class SdlRumble final : public IRumble {
public:
    SdlRumble() = default;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;
    ~SdlRumble() override;

    bool Rumble(float strength, int milliseconds) override;
    // Lets the pad go; call before SDL_Quit, which frees every controller.
    void Close();

private:
    _SDL_GameController* Pad();

    _SDL_GameController* _pad = nullptr;
};

}  // namespace shoal
