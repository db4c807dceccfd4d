#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class GlobeView;

// The small globe on the floating stick's ring: one copy, made the first time the touch controls
// are on, shown inside the ring while a drag steers and hidden otherwise. Asked to attach again
// (at level start and after a revive), it keeps that copy and starts its trail afresh, so there is
// never more than one.
class UITouchGlobe : public Component {
public:
    float Scale = 0.78f;    // the copy's radius, of the ring's
    float Opacity = 0.35f;  // faint: the stick is often pressed over the shark itself, which must show

    // Adds the joystick globe under `parent` (an element of a canvas): one call from the HUD.
    static UITouchGlobe& Attach(GameObject& parent);

    GlobeView* copy() const { return _copy; }
    int attaches() const { return _attaches; }

protected:
    void LateUpdate() override;

private:
    GlobeView* _copy = nullptr;
    int _attaches = 0;
};

}  // namespace shoal
