/*
 * Keeps the path as one preference text, parsed afresh on each read, with no copy held in memory.
 * Recording reads the stored places, compares the new one with the last, appends, trims the front
 * and writes the whole text back. Entries that Parse refuses therefore vanish from the store at
 * the next write.
 */
#include "progression/GameJourney.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/GameOptions.h"
#include "progression/PrefKeys.h"

namespace shoal {
namespace {

bool ReadNumber(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed, so "12x" fails, as does "2,3" left over from the entry
    // "1,2,3"; from_chars accepts "inf" and "nan", hence the finite check.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The same limits the stored position is read with: a latitude on the globe, a longitude not
// more than a hundred times round it.
bool OnGlobe(float2 place) {
    // NaN fails both comparisons, so Record drops it too.
    return std::abs(place.x) <= 90.0f && std::abs(place.y) <= 36'000.0f;
}

}  // namespace

std::vector<float2> GameJourney::Parse(std::string_view text, size_t* refused) {
    std::vector<float2> places;
    size_t bad = 0;
    while (!text.empty()) {
        const size_t cut = text.find(';');
        const std::string_view entry = text.substr(0, cut);
        // Without the npos case, cut + 1 would wrap to 0 and the loop would never end.
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        if (entry.empty()) continue;
        const size_t comma = entry.find(',');
        float2 place{0, 0};
        if (comma == std::string_view::npos || !ReadNumber(entry.substr(0, comma), place.x) ||
            !ReadNumber(entry.substr(comma + 1), place.y) || !OnGlobe(place)) {
            ++bad;
            continue;
        }
        places.push_back(place);
    }
    if (refused) *refused = bad;
    return places;
}

std::string GameJourney::Format(const std::vector<float2>& places) {
    std::string text;
    for (const float2& p : places) {
        if (!text.empty()) text += ';';
        // "{}" prints the shortest digits that read back to the same float, which the exact
        // comparison in Record relies on.
        text += fmt::format("{},{}", p.x, p.y);
    }
    return text;
}

std::vector<float2> GameJourney::Places() {
    size_t refused = 0;
    std::vector<float2> places = Parse(PlayerPrefs::Store().GetString(PrefKeys::Journey), &refused);
    if (refused > 0) Log::Warning(fmt::format("[journey] {} stored places do not read; left out", refused));
    return places;
}

void GameJourney::Record(float latitude, float longitude) {
    const float2 place{latitude, longitude};
    if (!OnGlobe(place)) return;
    std::vector<float2> places = Places();
    if (!places.empty() && places.back() == place) return;
    places.push_back(place);
    if (places.size() > kMaxPlaces) places.erase(places.begin(), places.end() - kMaxPlaces);
    PlayerPrefs::Store().SetString(PrefKeys::Journey, Format(places));
}

void GameJourney::RecordLevelStart() {
    // GameOptions::Init must have run, or both coordinates still read 0.
    Record(GameOptions::Latitude(), GameOptions::Longitude());
}

}  // namespace shoal
