#pragma once

#include <string>

namespace shoal {

class Transform;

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
    // A random bonus goal for the level (the HUD's bonus windows); nothing by default.
    virtual void SetRandom() {}
    // Where the reward coins fly (a UI element; none: they count at once); nothing by default.
    virtual void SetMissionTarget(Transform* /*target*/) {}
};

}  // namespace shoal
