#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace shoal {

class Canvas;
class IRenderer;
class Selectable;

// The UI across canvases: pointer and navigation handling, drawing and the screen size.
//
// Frame use: canvases handle the frame's pointer and navigation input themselves in the
// component phase (the first active canvas to update does it for all), so the frame needs
// only DrawUi in its draw phase, after the world.
class UiSystem {
public:
    // Draws every active top-level canvas in sorting order (lays them out first).
    static void Draw(IRenderer& renderer);

    // Presses, releases, drags and navigation keys of the current frame. Runs at most once a frame.
    static void ProcessInput();

    // Screen size used for layout outside drawing (input); the last one drawn at.
    static int2 ScreenSize();
    static void SetScreenSize(int2 size);

    // Active top-level canvases, lowest first.
    static void Canvases(std::vector<Canvas*>& out);
    // An interactable element under this point (the joystick stays off there).
    static bool BlocksPointer(float2 screenPoint);

    // The element a press by name reaches: the first usable (interactable, visible) selectable of
    // the topmost canvas that has one, whose name is the path's last part and whose ancestors hold
    // the earlier parts in order ("Menu/Start", "End/Claim"); nullptr when none.
    static Selectable* FindPressable(std::string_view path);

    // Keyboard/gamepad selection.
    static Selectable* Selected();
    static void Select(Selectable* selectable);

    // Bookkeeping of canvases and selectables.
    static void AddCanvas(Canvas* canvas);
    static void RemoveCanvas(Canvas* canvas);
    static void Forget(const void* element);  // an element is gone: drop presses and selection on it

    static void Reset();  // tests
};

// The frame's UI drawing (draw phase, after the world).
void DrawUi(IRenderer& renderer);

}  // namespace shoal
