#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class Panel;

// An element kept out of sight, and out of reach, until the player has passed level Mission:
// then it fades in over a second. Elements already unlocked are left as they are.
class UIShowAfter final : public Component {
public:
    explicit UIShowAfter(int mission = 8) : Mission(mission) {}

    int Mission = 8;

    static constexpr float kFadeSeconds = 1.0f;

    bool waiting() const { return _needShow; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Panel* _canvasGroup = nullptr;
    bool _needShow = false;
};

}  // namespace shoal
