#pragma once

#include <string>

namespace shoal {

// The mission window ("Prefab/UI/Mission", "Prefab/UI/MissionBar", "Prefab/UI/MissionIcon") as
// the parts below the screens see it: the map's special places open one when the shark arrives.
// Found on an instantiated template with GetComponent<IMissionWindow>().
class IMissionWindow {
public:
    virtual ~IMissionWindow() = default;
    // Minimises itself this many seconds after it was shown.
    virtual void AutoMinimize(float seconds) = 0;
    // The mission kind the window shows (a catalogue kind such as "atlantis").
    virtual void SetMission(const std::string& kind) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetFade(float alpha) = 0;
    // Shows or hides the window; speed 0 does it at once.
    virtual void ShowWindow(float speed) = 0;
    virtual void HideWindow(float speed) = 0;
};

}  // namespace shoal
