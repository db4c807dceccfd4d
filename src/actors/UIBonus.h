#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace shoal {

// A short-lived label over an effect in the sea ("+50" over a cleared school, "+100" over an
// eaten hunter): the effect templates carry one, and whoever makes the effect sets its text.
class UIBonus : public Component {
public:
    void SetText(std::string text) { _text = std::move(text); }
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace shoal
