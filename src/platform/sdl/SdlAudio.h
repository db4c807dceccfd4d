#pragma once

namespace shoal {

// The audio device through SDL_mixer. Machines without a sound card get SDL's dummy driver, so
// the game runs the same everywhere (silently there).
class SdlAudio {
public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    // True once a device (real or dummy) is open.
    bool Open();
    void Close();
    bool IsOpen() const { return _open; }
    // The SDL audio driver in use ("dummy", "pulseaudio", ...); empty when closed.
    const char* DriverName() const;

private:
    bool _open = false;
};

}  // namespace shoal
