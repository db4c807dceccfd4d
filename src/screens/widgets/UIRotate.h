#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class RectTransform;

// Spins its object about z at Speed degrees a second (a glow behind a reward, a loading sign).
class UIRotate final : public Component {
public:
    explicit UIRotate(float speed = 0) : Speed(speed) {}

    float Speed = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    RectTransform* _rect = nullptr;
};

}  // namespace shoal
