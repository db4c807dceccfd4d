#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace shoal {

class SphereCollider;

// The sunken city: arriving opens its mission window once and records the discovery (the
// "ancient" skin's condition).
class Atlantis : public Component {
public:
    static constexpr std::string_view VALUE = "FoundAtlantis";
    static constexpr const char* kMission = "atlantis";

protected:
    void Awake() override;
    void OnTriggerEnter(SphereCollider& other) override;

private:
    SphereCollider* _colider = nullptr;
};

}  // namespace shoal
