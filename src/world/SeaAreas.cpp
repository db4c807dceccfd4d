/*
 * Loads named sea circles from JSON and finds the one that best names a position. The built-in
 * list is read on first use and kept in a located cache, and lookups scan whatever list the caller
 * passes. Distances are taken in plain degrees on both axes, with longitude differences wrapped
 * first.
 */
#include "world/SeaAreas.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "world/GlobeGeometry.h"

namespace shoal::SeaAreas {

namespace {

// The flag is separate from the list because an empty list is also a valid outcome of loading.
struct Cache {
    bool loaded = false;
    std::vector<SeaArea> seas;
};

}  // namespace

Result Parse(std::string_view text) {
    Result result;
    const std::optional<nlohmann::json> json = Json::Parse(text);
    if (!json || !json->is_object() || !json->contains("seas") || !(*json)["seas"].is_array()) {
        result.problem = "not a seas file (an object with a list \"seas\")";
        return result;
    }
    int index = 0;
    for (const nlohmann::json& entry : (*json)["seas"]) {
        const auto zh = Json::As<std::string>(entry.value("zh", nlohmann::json()));
        const auto en = Json::As<std::string>(entry.value("en", nlohmann::json()));
        const auto lat = Json::As<float>(entry.value("lat", nlohmann::json()));
        const auto lon = Json::As<float>(entry.value("lon", nlohmann::json()));
        const auto radius = Json::As<float>(entry.value("radius", nlohmann::json()));
        // NaN fails these comparisons, so it is left out too. The English name may be empty, the
        // Chinese one may not; longitudes up to 360 either way are accepted because lookups wrap
        // the difference.
        const bool ok = entry.is_object() && zh && !zh->empty() && en && lat && lon && radius && *radius > 0 &&
                        std::abs(*lat) <= 90.0f && std::abs(*lon) <= 360.0f;
        if (!ok) {
            Log::Warning(
                fmt::format("[sea] seas: entry {} needs zh, en, lat, lon and a radius above 0; left out", index));
        } else {
            result.seas.push_back({*zh, *en, *lat, *lon, *radius});
        }
        // Counts accepted and rejected entries alike, so a warning gives the zero-based position
        // in the file.
        ++index;
    }
    return result;
}

std::vector<SeaArea> Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = SafeFile::Load(file, FileKind::Catalogue, {"[sea]", "no named seas", true});
    if (!text) return {};
    Result read = Parse(*text);
    if (!read.problem.empty()) {
        Log::Warning(fmt::format("[sea] {}: {}; no named seas", file.string(), read.problem));
    }
    return std::move(read.seas);
}

const std::vector<SeaArea>& Builtin() {
    Cache& cache = Locator<Cache>::value();
    if (!cache.loaded) {
        // Set before loading, so a failed read is not repeated, nor its warning, on later calls.
        cache.loaded = true;
        cache.seas = Load(Resources::DataDirectory() / "seas.json");
    }
    return cache.seas;
}

// From 170 to -170 the raw difference is -340, which wraps to 20 degrees eastward.
float LongitudeStep(float from, float to) {
    return GlobeGeometry::WrapLongitude(to - from);
}

const SeaArea* Find(const std::vector<SeaArea>& seas, float latitude, float longitude) {
    const SeaArea* best = nullptr;
    for (const SeaArea& sea : seas) {
        const float dLat = latitude - sea.latitude;
        const float dLon = LongitudeStep(sea.longitude, longitude);
        // Squares are compared to spare a root; a point exactly on the circle is outside.
        if (dLat * dLat + dLon * dLon >= sea.radius * sea.radius) continue;
        // Of equal radii the first listed wins. The pointer refers into the caller's list and
        // lasts only as long as that element.
        if (!best || sea.radius < best->radius) best = &sea;
    }
    return best;
}

}  // namespace shoal::SeaAreas
