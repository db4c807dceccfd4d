#pragma once

#include <vector>

#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Image;
class RectTransform;

// One step of the level strip (data/ui/mission_levels_step.json: "Bar" with "BossIcon" and "Check").
class UILevelsBar final : public Component {
public:
    RectTransform* Rect = nullptr;
    Image* Bar = nullptr;
    Image* BossIcon = nullptr;
    Image* Check = nullptr;

    // The step's dot, `size` canvas units across.
    void SetSize(float size);
};

// The menu's strip of the current block of ten levels: done steps in one colour, the current one
// pulsing, the creature the block unlocks at step 5 and the boss at step 9. Rebuilt when it is
// first active and at every level end.
class UILevels final : public Component {
public:
    // The strip (data/ui/mission_levels.json, an element "Levels") under `parent`, with this on it.
    static UILevels& Build(GameObject& parent);

    void Generate();
    void OnLevelEnd() { Generate(); }
    const std::vector<UILevelsBar*>& levels() const { return _levels; }

    static constexpr int kSteps = 10;
    static constexpr float kStepSpacing = 88;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 2.0f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Clear();
    std::vector<UILevelsBar*> _levels;
    EventToken _levelEnd = 0;
    bool _subscribed = false;
};

}  // namespace shoal
