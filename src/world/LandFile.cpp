/*
 * Reads land outlines from JSON text and turns their quantized steps into float points in degrees.
 * Loading passes the file's text to the parser, which checks the header fields first and then
 * decodes ring by ring, keeping running integer sums. A refusal drops the rings already decoded,
 * so a caller gets the whole map or an empty one.
 */
#include "world/LandFile.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {

namespace {

constexpr std::string_view kFormat = "shoal-land-1";
// Quantized sums beyond this are no coordinate of any sensible scale: refuse before they overflow.
constexpr int64_t kMaxQuantized = int64_t{1} << 40;

std::optional<std::pair<double, double>> Pair(const nlohmann::json& root, const char* key) {
    if (!root.contains(key)) return std::nullopt;
    const auto values = Json::As<std::vector<double>>(root[key]);
    if (!values || values->size() != 2) return std::nullopt;
    return std::pair{(*values)[0], (*values)[1]};
}

// Both a step and the sum it is added to are held to this bound, so the addition stays within 2^41
// and cannot overflow int64_t.
bool Small(int64_t q) {
    return q >= -kMaxQuantized && q <= kMaxQuantized;
}

bool OnGlobe(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90.0 && std::abs(lon) <= 180.0;
}

}  // namespace

LandFile::Result LandFile::Parse(std::string_view text) {
    Result result;
    // Rings decoded before the failure are cleared here; every refusal must go through this so
    // that no partial map comes back with a problem.
    const auto fail = [&](std::string problem) {
        result.polygons.clear();
        result.problem = std::move(problem);
        return result;
    };
    const std::optional<nlohmann::json> root = Json::Parse(text);
    if (!root || !root->is_object()) return fail("not a JSON object");
    const auto format = root->contains("format") ? Json::As<std::string>((*root)["format"]) : std::nullopt;
    if (!format || *format != kFormat) return fail(fmt::format("format is not \"{}\"", kFormat));
    const auto scale = Pair(*root, "scale");
    const auto translate = Pair(*root, "translate");
    if (!scale || !translate) return fail("scale and translate must be two numbers each");
    if (!root->contains("rings") || !(*root)["rings"].is_array()) return fail("rings must be a list");

    const nlohmann::json& rings = (*root)["rings"];
    result.polygons.reserve(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        const nlohmann::json& ring = rings[r];
        // An empty ring passes and becomes a polygon without points, so polygon indices still
        // match ring indices.
        if (!ring.is_array() || ring.size() % 2 != 0) return fail(fmt::format("ring {} is not a list of pairs", r));
        GlobePolygons polygon;
        polygon.Points.reserve(ring.size() / 2);
        // The sums restart at zero for each ring, which makes its first pair an absolute position
        // and the later ones steps.
        int64_t qlat = 0, qlon = 0;
        for (size_t i = 0; i < ring.size(); i += 2) {
            const auto dlat = Json::As<int64_t>(ring[i]);
            const auto dlon = Json::As<int64_t>(ring[i + 1]);
            if (!dlat || !dlon || !Small(*dlat) || !Small(*dlon)) {
                return fail(fmt::format("ring {} has a step that is no whole number", r));
            }
            qlat += *dlat;
            qlon += *dlon;
            if (!Small(qlat) || !Small(qlon)) {
                return fail(fmt::format("ring {} runs off the globe", r));
            }
            // Degrees come from the integer sum, not from adding up rounded degrees, so long rings
            // do not drift. With scale 0.01 and translate -90, steps 9000 and 100 give latitudes 0
            // and 1.
            const double lat = translate->first + scale->first * static_cast<double>(qlat);
            const double lon = translate->second + scale->second * static_cast<double>(qlon);
            // Checked as doubles before narrowing; an infinite or NaN scale or translate is caught
            // here as well.
            if (!OnGlobe(lat, lon)) return fail(fmt::format("ring {} has a point off the globe", r));
            polygon.Points.emplace_back(static_cast<float>(lat), static_cast<float>(lon));
        }
        result.polygons.push_back(std::move(polygon));
    }
    return result;
}

std::vector<GlobePolygons> LandFile::Load(const std::filesystem::path& file) {
    constexpr std::string_view kFallback = "everything is sea";
    const std::optional<std::string> text = SafeFile::Load(file, FileKind::Geodata, {"[globe] land:", kFallback, true});
    if (!text) return {};
    Result result = Parse(*text);
    if (!result.problem.empty()) {
        Log::Warning(fmt::format("[globe] land: cannot use {}: {}; {}", file.string(), result.problem, kFallback));
    }
    // After a refusal the list is already empty, so the warning and the all-sea result go
    // together.
    return std::move(result.polygons);
}

}  // namespace shoal
