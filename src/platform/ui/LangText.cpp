/*
 * Shows a literal's translation on a text and redoes it after a language change, comparing the
 * text with the string last written to detect a replacement.
 */
#include "platform/ui/LangText.h"

#include "platform/Lang.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace shoal {

void LangText::Attach(Text& text, std::string_view literal) {
    LangText& lang = text.gameObject().AddComponent<LangText>();
    lang._text = &text;
    lang._literal = std::string(literal);
    lang.Apply();
}

void LangText::LateUpdate() {
    if (_generation == Lang::Generation()) return;
    // A text the screen set itself is the screen's to translate.
    if (_text->text() != _shown) {
        // Recording the generation here skips this comparison until the next language change.
        _generation = Lang::Generation();
        return;
    }
    Apply();
}

void LangText::Apply() {
    _generation = Lang::Generation();
    _shown = Lang::Tr(_literal);
    _text->SetText(_shown);
}

}  // namespace shoal
