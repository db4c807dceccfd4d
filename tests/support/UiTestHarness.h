#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/headless/RecordingRenderer.h"
#include "platform/ui/UiRect.h"

namespace shoal {

class GameObject;

// Drives the game headless the way a player would, for tests of screens. Elements are found by
// their path of names from a root object ("SplashCanvas/ProgressTxet"); when no root has the
// first name, the first object anywhere with that name starts the path.
//
// It steps the real frame (Engine::Step) on its own recording backend. When the frame hooks for
// tweens and drawing are not set by the game's composition, it installs the UI's own.
class UiTestHarness {
public:
    explicit UiTestHarness(int2 screenSize = {1280, 720});
    ~UiTestHarness();
    UiTestHarness(const UiTestHarness&) = delete;
    UiTestHarness& operator=(const UiTestHarness&) = delete;

    IBackend& backend();
    RecordingRenderer& renderer();

    // Frames.
    void Step(int frames = 1);
    // Steps until `done` holds (checked before each frame); false when maxFrames passed first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Until no tween runs at all, or none on `target`.
    bool StepUntilTweensDone(int maxFrames = 600);
    bool StepUntilTweensDone(const void* target, int maxFrames = 600);

    // Elements.
    GameObject* Find(std::string_view path) const;
    // Visible text of a Text element (tags removed), or "" when there is none.
    std::string Text(std::string_view path) const;
    std::string RawText(std::string_view path) const;
    // Panels' opacities above and on the element times its own graphic's alpha; 0 when missing.
    float Opacity(std::string_view path) const;
    // Active in the hierarchy and not fully transparent.
    bool Visible(std::string_view path) const;
    // Screen pixels as laid out in the last frame (empty when missing).
    UiRect ScreenRect(std::string_view path) const;

    // Presses and releases the pointer at the element's centre (two frames). True when the press
    // reached the element: it was visible and the topmost interactable thing at that point.
    bool Press(std::string_view path);
    // The same at a screen point; the pointer goes down in one frame and up in the next.
    void Tap(float2 screenPoint);
    void Drag(float2 from, float2 to, int frames = 6);
    // A navigation key for the next frame.
    void PressNav(NavKey key);
    // The back key (Escape) in the next frame.
    void PressBack();
    // Pointer events delivered in the next frame.
    void QueuePointer(const PointerEvent& event);

private:
    class Backend;
    Backend* _backend;
};

}  // namespace shoal
