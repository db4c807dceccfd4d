/*
 * Runs the game in an SDL window with an OpenGL context and passes what SDL reports on to Input.
 * The constructor brings up SDL, the window, the context and the renderer in that order and
 * returns at the first failure, so Ok() stays false and the destructor undoes only what was made.
 * Each frame, PumpEvents dispatches the waiting events and then publishes the stick, and Present
 * draws the overlay, takes a requested screenshot and swaps. Pointer positions become drawable
 * pixels before Input and the on-screen joystick see them. The window state is saved on resizing,
 * on a fullscreen toggle and on destruction.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <array>
#include <cstdlib>

#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/input/JoystickOverlay.h"
#include "platform/input/StickInput.h"
#include "platform/sdl/GlRenderer.h"

namespace shoal {
namespace {

// Unset, empty and exactly "0" mean off; any other text turns the flag on, so "1" does and so does
// "false".
bool EnvFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

// Looks only at the environment and does not try to connect, so it can run before SDL_Init.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The usable area (without task bars) of the display with the most pixels; the state's limit when
// SDL knows no display.
int2 LargestDisplay() {
    int2 largest{WindowState::kMaxSide, WindowState::kMaxSide};
    // 64 bits, so that the product of two sides cannot overflow an int.
    int64_t bestArea = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        // A display that cannot be queried or has no usable area is passed over, so it never
        // becomes the limit.
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) continue;
        const int64_t area = static_cast<int64_t>(bounds.w) * bounds.h;
        // Strictly greater, so the first of two equal displays wins. With 1920x1040 (1,996,800)
        // and 2560x1400 (3,584,000) the result is 2560x1400.
        if (area > bestArea) {
            bestArea = area;
            largest = {bounds.w, bounds.h};
        }
    }
    return largest;
}

}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : _options(std::move(options)) {
    if (_options.assetDir.empty()) _options.assetDir = Resources::AssetDirectory();
    if (EnvFlag("SHOAL_GLES")) _options.gles = true;
    // Without a display (CI, servers) SDL's offscreen driver still gives an OpenGL context via EGL.
    if (_options.offscreen || (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER"))) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // With both hints off, SDL does not turn touches into mouse events or the mouse into touches;
    // otherwise one press could arrive twice, under two pointer ids.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Warning(fmt::format("[window] SDL_Init failed: {}", SDL_GetError()));
        return;
    }
    // From here on the destructor has to call SDL_Quit, even if a later step fails.
    _sdlStarted = true;

    WindowState fallback;
    fallback.size = _options.size;
    fallback.fullscreen = _options.fullscreen;
    // LargestDisplay needs the video subsystem, so the state is loaded after SDL_Init. Without a
    // data directory the options are used as they are, with no clamping.
    _state = _options.dataDir.empty() ? fallback : WindowState::Load(_options.dataDir, fallback, LargestDisplay());

    // SDL applies the GL attributes when the window and its context are created, so they all have
    // to be set before SDL_CreateWindow.
    if (_options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_state.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _state.size.x,
                               _state.size.y, flags);
    if (!_window) {
        Log::Warning(fmt::format("[window] cannot open a window: {}", SDL_GetError()));
        return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Log::Warning(fmt::format("[window] no OpenGL context: {}", SDL_GetError()));
        return;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // -1 asks for adaptive vsync, where a late frame is shown at once instead of waiting for the
    // next refresh. Drivers without it return an error, and plain vsync is used.
    if (_options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!_options.vsync) SDL_GL_SetSwapInterval(0);

    Log::Message(fmt::format("[window] {} on {}: {}", _options.gles ? "OpenGL ES" : "OpenGL", VideoDriver(),
                             reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    // Instanced arrays are core in both context kinds we ask for.
    Device::SetSupportsInstancing(true);
    // Made last of the chain, with the context current: Ok() takes a non-null renderer as the sign
    // that everything before it worked.
    _renderer = std::make_unique<GlRenderer>(_options.assetDir / "shaders", _options.gles);
    _renderer->SetDrawableSize(DrawableSize());
    _joystick.SetScreenSize(DrawableSize());
    _ringTexture = _renderer->CreateTexture(JoystickOverlay::RingImage(128), true);
    _knobTexture = _renderer->CreateTexture(JoystickOverlay::KnobImage(64), true);

    _audio.SetDirectory(_options.assetDir / "audio");
    // An audio device that does not open is not fatal: the backend just isn't installed, and Ok()
    // is unaffected.
    if (_options.audio && _audio.Open()) Audio::Install(&_audio);
    Audio::InstallRumble(&_rumble);
}

// Teardown runs by hand because members are destroyed only after this body, when SDL_Quit has
// already run. The size is saved while the window can still be asked for it, audio and rumble are
// uninstalled before they close, and the renderer goes while its context still exists. The checks
// cover a constructor that returned early.
SdlBackend::~SdlBackend() {
    if (_window) RememberWindow();
    Audio::Uninstall(&_audio);
    Audio::UninstallRumble(&_rumble);
    _audio.Close();
    _rumble.Close();
    _renderer.reset();
    if (_gamepad) SDL_GameControllerClose(_gamepad);
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_Quit();
}

// Call only when Ok() is true; there is no renderer to refer to otherwise.
IRenderer& SdlBackend::Renderer() {
    return *_renderer;
}

// SDL gives null while no video driver is running; callers get an empty string, which can be
// formatted and compared.
const char* SdlBackend::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

int2 SdlBackend::WindowSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

int2 SdlBackend::DrawableSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

// A 1280-wide window with a 2560-wide drawable gives sx = 2, so x = 100 becomes pixel 200. A side
// of zero, as without a window, keeps the factor at 1 and avoids a division by zero.
float2 SdlBackend::WindowToPixels(float x, float y) const {
    // On high-DPI screens the drawable has more pixels than the window has points.
    const int2 window = WindowSize();
    const int2 drawable = DrawableSize();
    const float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
    const float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
    return {x * sx, y * sy};
}

// `type` is the integer value of a PointerEvent::Type. Input gets the event first, then the
// joystick. Only a press is tested against the blocked areas; moves and releases reach the
// joystick with `blocked` false.
void SdlBackend::PushPointer(int type, int id, float2 position) {
    PointerEvent event{static_cast<PointerEvent::Type>(type), id, position};
    Input::PushPointer(event);
    const bool blocked = event.type == PointerEvent::Type::Down && Input::IsPointerBlocked(position);
    _joystick.OnPointer(event, Input::TouchControlsEnabled(), blocked);
}

void SdlBackend::ToggleFullscreen() {
    if (!_window) return;
    // The flag changes before SDL resizes the window, so a size event caused by going fullscreen
    // is not taken for a new windowed size in HandleEvent.
    _state.fullscreen = !_state.fullscreen;
    SDL_SetWindowFullscreen(_window, _state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RememberWindow();
}

// Does nothing when no data directory was given. Save logs its own failures, so the result is not
// needed here.
void SdlBackend::RememberWindow() {
    if (_options.dataDir.empty() || !_window) return;
    // The windowed size is what comes back next time; a fullscreen window keeps the last one.
    if (!_state.fullscreen) _state.size = WindowSize();
    _state.Save(_options.dataDir, LargestDisplay());
}

void SdlBackend::HandleEvent(const SDL_Event& event, bool& quit) {
    switch (event.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !_state.fullscreen) RememberWindow();
            break;
        case SDL_KEYDOWN: OnKeyDown(event); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(event); break;
        case SDL_MOUSEMOTION: OnMouseMotion(event); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: OnFinger(event); break;
        case SDL_CONTROLLERDEVICEADDED: OnControllerAdded(event); break;
        case SDL_CONTROLLERDEVICEREMOVED: OnControllerRemoved(event); break;
        case SDL_CONTROLLERBUTTONDOWN: OnControllerButton(event); break;
        default: break;
    }
}

void SdlBackend::OnKeyDown(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    // Tested first and left with a return, so Alt+Enter does not also submit. Its repeats fall
    // through to the Enter branch below, which ignores repeats too.
    if (event.key.repeat == 0 && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
        ToggleFullscreen();
        return;
    }
    // Back and Submit act once per press, while a held arrow key goes on navigating with the
    // keyboard's repeat rate.
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (event.key.repeat == 0) Input::PressBack();
    } else if (key == SDLK_UP) {
        Input::PressNav(NavKey::Up);
    } else if (key == SDLK_DOWN) {
        Input::PressNav(NavKey::Down);
    } else if (key == SDLK_LEFT) {
        Input::PressNav(NavKey::Left);
    } else if (key == SDLK_RIGHT) {
        Input::PressNav(NavKey::Right);
    } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) && event.key.repeat == 0) {
        Input::PressNav(NavKey::Submit);
    }
}

void SdlBackend::OnMouseButton(const SDL_Event& event) {
    using Type = PointerEvent::Type;
    // Mouse events that SDL made from a touch are dropped, since OnFinger already handles that
    // touch. Only the left button counts as a pointer.
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    PushPointer(static_cast<int>(event.type == SDL_MOUSEBUTTONDOWN ? Type::Down : Type::Up), 0,
                WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
}

void SdlBackend::OnMouseMotion(const SDL_Event& event) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    PushPointer(static_cast<int>(PointerEvent::Type::Move), 0,
                WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
}

void SdlBackend::OnFinger(const SDL_Event& event) {
    using Type = PointerEvent::Type;
    // Fingers come in fractions of the window; the mouse keeps id 0.
    const int2 drawable = DrawableSize();
    const float2 position(event.tfinger.x * static_cast<float>(drawable.x),
                          event.tfinger.y * static_cast<float>(drawable.y));
    const Type type = event.type == SDL_FINGERDOWN ? Type::Down : (event.type == SDL_FINGERUP ? Type::Up : Type::Move);
    // The mask keeps 30 bits, so the id fits an int, and adding 1 keeps it off the mouse's 0:
    // finger 0 becomes 1, finger 5 becomes 6.
    PushPointer(static_cast<int>(type), static_cast<int>(event.tfinger.fingerId & 0x3fffffff) + 1, position);
}

void SdlBackend::OnControllerAdded(const SDL_Event& event) {
    // `which` is a device index here, but an instance id in the removal event. The first pad stays
    // in use while it is connected; further ones are not opened.
    if (!_gamepad) _gamepad = SDL_GameControllerOpen(event.cdevice.which);
}

void SdlBackend::OnControllerRemoved(const SDL_Event& event) {
    // Compares instance ids, so unplugging some other pad leaves the open one alone.
    if (_gamepad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_gamepad)) == event.cdevice.which) {
        SDL_GameControllerClose(_gamepad);
        _gamepad = nullptr;
    }
}

void SdlBackend::OnControllerButton(const SDL_Event& event) {
    switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: Input::PressBack(); break;
        case SDL_CONTROLLER_BUTTON_A: Input::PressNav(NavKey::Submit); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::PressNav(NavKey::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::PressNav(NavKey::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::PressNav(NavKey::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::PressNav(NavKey::Right); break;
        default: break;
    }
}

// Reads the held state instead of events, so it has to run after the event loop, which brings
// SDL's key and axis state up to date. Scancodes go by key position, so WASD stays in place on
// other layouts. The arrow keys move the stick here and also navigate through OnKeyDown.
void SdlBackend::UpdateStick() {
    const uint8_t* keys = SDL_GetKeyboardState(nullptr);
    const float2 fromKeys = StickInput::FromKeys(
        keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP], keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN],
        keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT], keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]);
    float2 fromPad{0, 0};
    if (_gamepad) {
        fromPad = StickInput::FromGamepad(SDL_GameControllerGetAxis(_gamepad, SDL_CONTROLLER_AXIS_LEFTX),
                                          SDL_GameControllerGetAxis(_gamepad, SDL_CONTROLLER_AXIS_LEFTY));
    }
    Input::SetStick(StickInput::Combine(_joystick.Value(), fromKeys, fromPad));
    Input::SetRing({_joystick.Active(), _joystick.Origin(), _joystick.Radius()});
}

bool SdlBackend::PumpEvents() {
    Input::BeginFrame();
    if (!_window) return false;
    // Size and enabled flag are set before the events, so this frame's presses are judged by
    // current values.
    _joystick.SetScreenSize(DrawableSize());
    _joystick.SetEnabled(Input::TouchControlsEnabled());
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, quit);
    UpdateStick();
    // Again after the events, so a resize handled just now already counts for the frame about to
    // be drawn.
    if (_renderer) _renderer->SetDrawableSize(DrawableSize());
    return !quit;
}

void SdlBackend::DrawJoystick() {
    std::array<ScreenQuad, 2> quads;
    // Fills at most two quads and returns how many are to be drawn; with none, the renderer is not
    // called.
    const int count = JoystickOverlay::Quads(_joystick, _ringTexture, _knobTexture, quads);
    if (count > 0) _renderer->DrawScreenQuads(std::span<const ScreenQuad>(quads.data(), static_cast<size_t>(count)));
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& path) {
    if (!_renderer) return false;
    const ImageRGBA image = _renderer->ReadPixels();
    if (path.has_parent_path()) {
        std::error_code error;
        // An error here is not checked, as the write below then fails and reports it.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::string png;
    // The encoder hands over its output through this callback. Collecting it in memory means that
    // nothing is written to disk if encoding fails.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    const bool encoded =
        stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
    // An empty string stands for success, both from SafeFile::Write and in the test below.
    const std::string problem = encoded ? SafeFile::Write(path, png) : "the picture did not encode";
    if (!problem.empty()) {
        Log::Warning(fmt::format("[window] cannot write screenshot {}: {}", path.string(), problem));
        return false;
    }
    Log::Message(fmt::format("[window] screenshot {}", path.string()));
    return true;
}

void SdlBackend::Present() {
    if (!_renderer) return;
    DrawJoystick();
    // After the overlay, so the picture includes it, and before the swap, which leaves the back
    // buffer's contents undefined. Clearing the path makes each request yield one attempt.
    if (!_screenshotPath.empty()) {
        _screenshot = SaveScreenshot(_screenshotPath) ? Screenshot::Written : Screenshot::Failed;
        _screenshotPath.clear();
    }
    SDL_GL_SwapWindow(_window);
}

}  // namespace shoal
