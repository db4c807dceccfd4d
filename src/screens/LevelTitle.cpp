/*
 * Builds the translated level title from the current game options and formats counts for display.
 */
#include "screens/LevelTitle.h"

#include <cctype>
#include <cstdint>

#include "platform/Lang.h"
#include "progression/GameOptions.h"

namespace shoal {

std::string LevelTitle() {
    if (GameOptions::LevelIsBoss()) return Lang::Tr("首领关卡");
    return Lang::Format("第 {0} 天", static_cast<int64_t>(GameOptions::Mission()) + 1);
}

std::string LevelTitleUpper() {
    std::string title = LevelTitle();
    for (char& c : title) {
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters, and changing one alone would
        // corrupt the text.
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return title;
}

std::string GroupThousands(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: in 3725 that is before the
        // 7, with i = 1 and n - i = 3.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace shoal
