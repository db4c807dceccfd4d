#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

// The jaw of a skin model: a short bite and a long chew, as turns of the jaw about its hinge (the
// local z angle), leaving the other two angles as they are.
class SharkHead : public Component {
public:
    // A short bite; nothing while one is running.
    void Eat();
    // Long chewing; replaces whatever runs.
    void LongEat();
    void StopAll();

    bool busy() const { return _busy; }
    const float3& startLocalEulerAngles() const { return _startLocalEulerAngles; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float Side() const;
    float3 WithZ(float z) const;

    float3 _startLocalEulerAngles{0, 0, 0};
    bool _busy = false;
};

}  // namespace shoal
