#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Math.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRumble.h"
#include "platform/sdl/WindowState.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace shoal {

class GlRenderer;

struct SdlBackendOptions {
    std::string title = "Shoal";
    int2 size{1280, 720};  // when no size is remembered (or remembering is off)
    bool vsync = true;
    bool fullscreen = false;         // when nothing is remembered
    std::filesystem::path dataDir;   // window.json lives here; empty: the window is not remembered
    std::filesystem::path assetDir;  // empty: $SHOAL_ASSETS or the source tree's assets/
    bool offscreen = false;          // force SDL's offscreen driver (it is chosen anyway without a display)
    bool gles = false;               // an OpenGL ES 3.0 context instead of OpenGL 3.3 core ($SHOAL_GLES=1 too)
    bool audio = true;
};

// The real platform: an SDL2 window with an OpenGL context, keyboard, mouse, touch and gamepad.
class SdlBackend final : public IBackend {
public:
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when no window or context could be made (the reason is in the log).
    bool Ok() const { return _renderer != nullptr; }

    const char* Name() const override { return "sdl"; }
    bool PumpEvents() override;
    IRenderer& Renderer() override;
    void Present() override;
    bool RealTime() const override { return true; }

    // Writes the next presented frame (with the stick overlay) to a PNG file.
    void RequestScreenshot(std::filesystem::path path) {
        _screenshotPath = std::move(path);
        _screenshot = Screenshot::Requested;
    }
    // What became of the last request: a run that asked for a screenshot fails without one.
    enum class Screenshot { None, Requested, Written, Failed };
    Screenshot LastScreenshot() const { return _screenshot; }
    // Writes the frame drawn so far, now.
    bool SaveScreenshot(const std::filesystem::path& path);

    void ToggleFullscreen();
    bool Fullscreen() const { return _state.fullscreen; }
    int2 WindowSize() const;
    int2 DrawableSize() const;
    const char* VideoDriver() const;
    const SdlAudio& Audio() const { return _audio; }
    const FloatingJoystick& Joystick() const { return _joystick; }

private:
    // One event, handed to the handler of its kind.
    void HandleEvent(const SDL_Event& event, bool& quit);
    void OnKeyDown(const SDL_Event& event);
    void OnMouseButton(const SDL_Event& event);
    void OnMouseMotion(const SDL_Event& event);
    void OnFinger(const SDL_Event& event);
    void OnControllerAdded(const SDL_Event& event);
    void OnControllerRemoved(const SDL_Event& event);
    void OnControllerButton(const SDL_Event& event);
    void PushPointer(int type, int id, float2 position);
    float2 WindowToPixels(float x, float y) const;
    void UpdateStick();
    void RememberWindow();
    void DrawJoystick();

    SdlBackendOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<GlRenderer> _renderer;
    _SDL_GameController* _gamepad = nullptr;
    SdlAudio _audio;
    SdlRumble _rumble;
    FloatingJoystick _joystick;
    WindowState _state;
    uint32_t _ringTexture = 0;
    uint32_t _knobTexture = 0;
    std::filesystem::path _screenshotPath;
    Screenshot _screenshot = Screenshot::None;
    bool _sdlStarted = false;
};

}  // namespace shoal
