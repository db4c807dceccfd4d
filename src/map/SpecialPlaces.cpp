/*
 * Reads the list of special map places from JSON and finds one by its cell corner. At goes through
 * Builtin, which loads and parses the file on first use and then answers from the cache. Latitude
 * and longitude are whole degrees, so a lookup is an exact integer match over a short linear scan.
 */
#include "map/SpecialPlaces.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "world/GlobeGeometry.h"

namespace shoal::SpecialPlaces {

namespace {

// At hands out pointers into this vector, so it must stay unchanged once it is filled.
struct Cache {
    bool loaded = false;
    std::vector<SpecialPlace> places;
};

}  // namespace

std::vector<SpecialPlace> Parse(std::string_view text) {
    std::vector<SpecialPlace> places;
    const std::optional<nlohmann::json> json = Json::Parse(text);
    if (!json || !json->is_object() || !json->contains("places") || !(*json)["places"].is_array()) {
        Log::Warning("[map] places: not a places file (an object with a list \"places\"); no special places");
        return places;
    }
    // Counts rejected entries too, so the number in the warning is the zero-based position in the
    // file's list.
    int index = 0;
    for (const nlohmann::json& entry : (*json)["places"]) {
        const auto name = Json::As<std::string>(entry.value("name", nlohmann::json()));
        const auto lat = Json::As<int>(entry.value("lat", nlohmann::json()));
        const auto lon = Json::As<int>(entry.value("lon", nlohmann::json()));
        const auto path = Json::As<std::string>(entry.value("template", nlohmann::json()));
        const bool ok = entry.is_object() && name && !name->empty() && lat && lon && path && !path->empty() &&
                        std::abs(*lat) <= 90 && std::abs(*lon) <= 360;
        if (!ok) {
            Log::Warning(
                fmt::format("[map] places: entry {} needs a name, whole-degree lat and lon and a template; "
                            "left out",
                            index));
        } else {
            const JsonFields fields(entry, fmt::format("[map] places: {}", *name));
            // The longitude is stored wrapped because At wraps its argument before comparing: 190
            // in the file and a query for -170 both become -170. Mission and radius are optional
            // and fall back to no window and 60.
            SpecialPlace place{*name,
                               *lat,
                               static_cast<int>(GlobeGeometry::WrapLongitude(static_cast<float>(*lon))),
                               *path,
                               fields.Get<std::string>("mission", ""),
                               fields.Get<float>("radius", 60.0f)};
            places.push_back(std::move(place));
        }
        ++index;
    }
    return places;
}

const std::vector<SpecialPlace>& Builtin() {
    Cache& cache = Locator<Cache>::value();
    if (!cache.loaded) {
        // Set before the read, so a missing or broken file is tried and logged once and not again
        // on every lookup.
        cache.loaded = true;
        const std::filesystem::path file = Resources::DataDirectory() / "places.json";
        if (const auto text = SafeFile::Load(file, FileKind::Catalogue, {"[map]", "no special places", true})) {
            cache.places = Parse(*text);
        }
    }
    return cache.places;
}

const SpecialPlace* At(int latitude, int longitude) {
    const int wrapped = static_cast<int>(GlobeGeometry::WrapLongitude(static_cast<float>(longitude)));
    // The first match wins: of two entries on the same corner, the later one is never returned.
    for (const SpecialPlace& place : Builtin()) {
        if (place.latitude == latitude && place.longitude == wrapped) return &place;
    }
    return nullptr;
}

}  // namespace shoal::SpecialPlaces
