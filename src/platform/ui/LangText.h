#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace shoal {

class Text;

// A layout's text written as its Chinese literal: shown in the player's language, and shown again
// when the language changes, unless the screen has since put a text of its own there.
class LangText final : public Component {
public:
    // Shows `literal` translated on `text` and keeps it in step with the language.
    static void Attach(Text& text, std::string_view literal);

    const std::string& literal() const { return _literal; }

protected:
    void LateUpdate() override;

private:
    void Apply();

    Text* _text = nullptr;
    std::string _literal;
    std::string _shown;  // what Apply last put on the text
    int _generation = -1;
};

}  // namespace shoal
