#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace shoal {

class Canvas;
class Text;

// A short-lived label over an effect in the sea ("+50" over a cleared school, "+100" over an
// eaten hunter): the effect templates carry one, and whoever makes the effect sets its text.
// It follows its object on the screen, grows to 1.5 times over three seconds, fading at the end,
// and then takes its object with it.
class UIBonus : public Component {
public:
    void SetText(std::string text);
    const std::string& text() const { return _text; }

    static constexpr float kGrowTo = 1.5f;
    static constexpr float kSeconds = 3.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kFontSize = 56.0f;

    // The label drawn on the screen (nullptr before the first frame and once gone).
    const Text* label() const { return _label; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Place();

    std::string _text;
    Canvas* _canvas = nullptr;
    Text* _label = nullptr;
    float _age = 0;
};

}  // namespace shoal
