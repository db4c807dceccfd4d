#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Image;
class RectTransform;
class Text;

// The in-play level bar (data/ui/mission_level.json, an element "LevelBar"): this level's number
// and the next, the shark's health as a fill, and a marker that moves along as health goes.
class UILevel final : public Component {
public:
    Text* Level = nullptr;
    Text* LevelNext = nullptr;
    RectTransform* Progress = nullptr;
    Image* Power = nullptr;

    // The bar under `parent`, with this on it.
    static UILevel& Build(GameObject& parent);

    // Progress 0 and the level numbers of the current level.
    void Reset();
    float progress() const { return _progress; }

    static constexpr float kTrack = 240;
    static constexpr float kEase = 3;

protected:
    void LateUpdate() override;

private:
    float _progress = 0;
};

}  // namespace shoal
