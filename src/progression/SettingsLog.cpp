#include "progression/SettingsLog.h"

#include <fmt/format.h>

namespace shoal::SettingsLog {

std::string Excerpt(std::string_view text) {
    if (text.size() <= kExcerptBytes) return std::string(text);
    size_t cut = kExcerptBytes;
    // Back up over continuation bytes so the cut falls between characters.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}… ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace shoal::SettingsLog
