#pragma once

namespace shoal {

// What the HUD widgets ask of the screen controller: the camera tint while a booster runs and the
// ice-tip screen. The controller installs itself when it starts; until then a stand-in that does
// nothing answers, so the widgets run (and are tested) on their own.
class IWidgetHost {
public:
    virtual ~IWidgetHost() = default;
    // The camera's booster look on or off; UpdatePostEffect then applies it.
    virtual void SetCameraBooster(bool on) = 0;
    virtual void UpdatePostEffect() = 0;
    // Opens the ice-tip screen over play (Pause set) and closes it back to play (Pause cleared).
    virtual void OnShowIceTip() = 0;
    virtual void OnCloseIceTip() = 0;
};

class WidgetHost {
public:
    static IWidgetHost& Current();
    // The caller keeps ownership; nullptr goes back to the stand-in.
    static void Install(IWidgetHost* host);
};

}  // namespace shoal
