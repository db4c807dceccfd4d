#include "screens/globe/GlobeRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace shoal {
namespace {

constexpr float kRadians = 0.017453292f;
constexpr float kGridStep = 30.0f;  // degrees between the grid's lines

float WrapDegrees(float longitude) {
    float l = std::fmod(longitude + 180.0f, 360.0f);
    if (l < 0.0f) l += 360.0f;
    return l - 180.0f;
}

struct Pixels {
    int width;
    int height;
    std::vector<Color> rgba;  // straight alpha

    Color& at(int x, int y) {
        return rgba[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    // `c` with coverage `a` over what is there.
    void Over(int x, int y, const Color& c, float a) {
        if (a <= 0.0f || x < 0 || y < 0 || x >= width || y >= height) return;
        Color& d = at(x, y);
        const float src = c.a * a;
        const float out = src + d.a * (1.0f - src);
        if (out <= 0.0f) return;
        const float3 rgb = (float3(c) * src + float3(d) * d.a * (1.0f - src)) / out;
        d = Color(rgb, out);
    }
};

// A round-ended stroke from a to b, in pixels.
void Stroke(Pixels& p, float2 a, float2 b, float width, const Color& c) {
    const float r = width * 0.5f;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
    const int x1 = std::min(p.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
    const int y1 = std::min(p.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
    const float2 e = b - a;
    const float ll = std::max(1e-6f, glm::dot(e, e));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float2 q = float2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float t = std::clamp(glm::dot(q - a, e) / ll, 0.0f, 1.0f);
            const float d = glm::length(q - (a + e * t));
            p.Over(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
    }
}

void Dot(Pixels& p, float2 at, float radius, const Color& c) {
    Stroke(p, at, at, radius * 2.0f, c);
}

}  // namespace

// ---- The land picture ----

LandMask::LandMask() : _cells(static_cast<size_t>(kColumns) * kRows, 0) {}

LandMask::LandMask(const std::vector<GlobePolygons>& polygons) : LandMask() {
    constexpr float k = static_cast<float>(kCellsPerDegree);
    // The coastlines stop short of the South Pole; on the globe it is land all the same.
    if (!polygons.empty()) {
        const int firstPoleRow = static_cast<int>(std::ceil((90.0f - kPoleCap) * k - 0.5f));
        std::fill(_cells.begin() + static_cast<std::ptrdiff_t>(firstPoleRow) * kColumns, _cells.end(), uint8_t{1});
    }
    // The land test's crossing rule, a column at a time: walking south down a column of longitude
    // c, each edge whose longitudes [min, max) hold c toggles inside and outside where it crosses.
    std::vector<std::pair<int, float>> crossings;  // (column, latitude of the crossing)
    for (const GlobePolygons& polygon : polygons) {
        const std::vector<float2>& pts = polygon.Points;
        if (pts.empty()) continue;
        crossings.clear();
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const float2 a = pts[i];
            const float2 b = pts[j];
            if (a.y == b.y) continue;
            const float lo = std::min(a.y, b.y);
            const float hi = std::max(a.y, b.y);
            // Columns whose centre longitude c = -180 + (column + 0.5) / k lies in [lo, hi).
            const int first = std::max(0, static_cast<int>(std::ceil((lo + 180.0f) * k - 0.5f)));
            const int last = std::min(kColumns - 1, static_cast<int>(std::ceil((hi + 180.0f) * k - 0.5f)) - 1);
            for (int column = first; column <= last; ++column) {
                const float c = -180.0f + (static_cast<float>(column) + 0.5f) / k;
                crossings.emplace_back(column, (b.x - a.x) * (c - a.y) / (b.y - a.y) + a.x);
            }
        }
        // Each column's crossings from north to south.
        std::sort(crossings.begin(), crossings.end(), [](const auto& l, const auto& r) {
            return l.first != r.first ? l.first < r.first : l.second > r.second;
        });
        // A row is inside when an odd number of crossings lie north of its centre latitude
        // 90 - (row + 0.5) / k: between the 1st and 2nd crossing, the 3rd and 4th, …, and south of
        // the last one when a column has an odd number (a ring round the pole).
        const auto rowSouthOf = [&](float lat) {  // the first row whose centre lies south of lat
            return std::clamp(static_cast<int>(std::floor((90.0f - lat) * k - 0.5f)) + 1, 0, kRows);
        };
        for (size_t n = 0; n < crossings.size();) {
            const int column = crossings[n].first;
            size_t end = n;
            while (end < crossings.size() && crossings[end].first == column) ++end;
            for (size_t m = n; m < end; m += 2) {
                const int from = rowSouthOf(crossings[m].second);
                const int to = m + 1 < end ? rowSouthOf(crossings[m + 1].second) : kRows;
                for (int row = from; row < to; ++row) {
                    _cells[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)] = 1;
                }
            }
            n = end;
        }
    }
}

float LandMask::Land(float latitude, float longitude) const {
    constexpr float k = static_cast<float>(kCellsPerDegree);
    // Most longitudes are already on the map: only the others pay for the wrap.
    if (longitude < -180.0f || longitude >= 180.0f) longitude = WrapDegrees(longitude);
    const float u = (longitude + 180.0f) * k - 0.5f;
    const float v = (90.0f - std::clamp(latitude, -90.0f, 90.0f)) * k - 0.5f;
    const float fu = std::floor(u);
    const float fv = std::floor(v);
    int c0 = static_cast<int>(fu);
    int c1 = c0 + 1;
    if (c0 < 0) c0 += kColumns;
    if (c1 >= kColumns) c1 -= kColumns;
    const int r0 = std::max(0, static_cast<int>(fv));
    const int r1 = std::min(kRows - 1, static_cast<int>(fv) + 1);
    const uint8_t* top = &_cells[static_cast<size_t>(r0) * kColumns];
    const uint8_t* bottom = &_cells[static_cast<size_t>(r1) * kColumns];
    const float tu = u - fu;
    const float tv = v - fv;
    const float t = top[c0] + (top[c1] - top[c0]) * tu;
    const float b = bottom[c0] + (bottom[c1] - bottom[c0]) * tu;
    return t + (b - t) * tv;
}

size_t LandMask::LandCells() const {
    return static_cast<size_t>(std::count(_cells.begin(), _cells.end(), uint8_t{1}));
}

// ---- The view ----

namespace GlobeProjection {

float2 Project(float2 centre, float2 place, bool* visible) {
    const float phi0 = centre.x * kRadians;
    const float phi = place.x * kRadians;
    const float dl = (place.y - centre.y) * kRadians;
    const float cosPhi = std::cos(phi);
    if (visible) *visible = std::sin(phi0) * std::sin(phi) + std::cos(phi0) * cosPhi * std::cos(dl) >= 0.0f;
    return {cosPhi * std::sin(dl), std::cos(phi0) * std::sin(phi) - std::sin(phi0) * cosPhi * std::cos(dl)};
}

float2 Unproject(float2 centre, float2 disc) {
    const float phi0 = centre.x * kRadians;
    const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(disc, disc)));
    const float s = std::clamp(z * std::sin(phi0) + disc.y * std::cos(phi0), -1.0f, 1.0f);
    const float lat = std::asin(s) * kDegreesPerRadian;
    const float lon = centre.y + std::atan2(disc.x, z * std::cos(phi0) - disc.y * std::sin(phi0)) * kDegreesPerRadian;
    return {lat, lon};
}

}  // namespace GlobeProjection

// ---- The picture ----

void DrawGlobe(ImageRGBA& image, const LandMask& land, float2 centre, float2 marker, std::span<const float2> trail,
               const GlobeStyle& style) {
    Pixels p{image.width, image.height, {}};
    p.rgba.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), Color(0, 0, 0, 0));
    const float radius = static_cast<float>(std::min(p.width, p.height)) * 0.5f - 1.0f;
    const float2 mid(static_cast<float>(p.width) * 0.5f, static_cast<float>(p.height) * 0.5f);
    if (radius < 2.0f) return;
    const float3 light = glm::normalize(float3(-0.45f, 0.55f, 0.75f));
    const float degreesPerPixel = kDegreesPerRadian / radius;
    const float sin0 = std::sin(centre.x * kRadians);
    const float cos0 = std::cos(centre.x * kRadians);
    const float3 ocean(style.ocean), landColour(style.land), landEdge(style.landEdge), grid(style.grid);
    const float3 oceanEdge(style.oceanEdge), rim(style.rim);

    for (int y = 0; y < p.height; ++y) {
        const float dy = -((static_cast<float>(y) + 0.5f) - mid.y) / radius;
        for (int x = 0; x < p.width; ++x) {
            float2 d((static_cast<float>(x) + 0.5f - mid.x) / radius, dy);
            float r2 = glm::dot(d, d);
            const float rho = std::sqrt(r2);
            const float cover = std::clamp((1.0f - rho) * radius + 0.5f, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            if (rho > 0.999f) {
                d *= 0.999f / rho;
                r2 = glm::dot(d, d);
            }
            // The place under the pixel (GlobeProjection::Unproject with the centre's sine and cosine kept).
            const float z = std::sqrt(std::max(0.0f, 1.0f - r2));
            const float sinLat = std::clamp(z * sin0 + d.y * cos0, -1.0f, 1.0f);
            const float lat = std::asin(sinLat) * kDegreesPerRadian;
            const float lon = centre.y + std::atan2(d.x, z * cos0 - d.y * sin0) * kDegreesPerRadian;
            const float l = land.Land(lat, lon);
            float3 c = glm::mix(ocean, landColour, l);
            // A darker line where land meets sea.
            const float coast = 1.0f - std::abs(l - 0.5f) * 2.0f;
            c = glm::mix(c, landEdge, 0.7f * coast);
            // Grid lines every 30 degrees, as wide as a pixel wherever they are seen.
            const float squeeze = degreesPerPixel / std::max(z, 0.15f);
            // (The poles are points, not lines of latitude.)
            const float nearestLat = kGridStep * std::floor(lat / kGridStep + 0.5f);
            const float dLat = std::abs(nearestLat) > 89.0f ? 1e9f : std::abs(lat - nearestLat);
            const float cosLat = std::sqrt(std::max(0.0f, 1.0f - sinLat * sinLat));
            const float dLon = std::abs(lon - kGridStep * std::floor(lon / kGridStep + 0.5f)) * std::max(0.05f, cosLat);
            const float line =
                std::max(std::clamp(1.0f - dLat / squeeze, 0.0f, 1.0f), std::clamp(1.0f - dLon / squeeze, 0.0f, 1.0f));
            c = glm::mix(c, grid, style.grid.a * line);
            // A ball lit from the upper left, darker and bluer towards its edge.
            const float lit = std::max(0.0f, d.x * light.x + d.y * light.y + z * light.z);
            c *= 0.62f + 0.5f * lit;
            c = glm::mix(c, oceanEdge, 0.55f * r2 * r2);
            // A thin bright atmosphere at the rim.
            const float glow = std::clamp((rho - 0.93f) / 0.07f, 0.0f, 1.0f);
            c = glm::mix(c, rim, style.rim.a * glow * glow);
            p.at(x, y) = Color(glm::clamp(c, 0.0f, 1.0f), cover);
        }
    }

    const auto toPixels = [&](float2 disc) { return mid + float2(disc.x, -disc.y) * radius; };
    const float trailWidth = std::max(1.5f, style.trailWidth * radius * 2.0f);
    for (size_t i = 1; i < trail.size(); ++i) {
        bool seenA = false;
        bool seenB = false;
        const float2 a = GlobeProjection::Project(centre, trail[i - 1], &seenA);
        const float2 b = GlobeProjection::Project(centre, trail[i], &seenB);
        if (!seenA || !seenB) continue;
        Color c = style.trail;
        c.a *= 0.35f + 0.65f * static_cast<float>(i) / static_cast<float>(trail.size() - 1);
        Stroke(p, toPixels(a), toPixels(b), trailWidth, c);
    }
    if (style.markStops) {
        for (const float2& stop : trail) {
            bool seen = false;
            const float2 at = GlobeProjection::Project(centre, stop, &seen);
            if (seen) Dot(p, toPixels(at), trailWidth * 0.9f, style.stop);
        }
    }
    bool seen = false;
    const float2 at = GlobeProjection::Project(centre, marker, &seen);
    if (seen) {
        const float r = std::max(2.5f, style.markerRadius * radius);
        Dot(p, toPixels(at), r + std::max(1.5f, r * 0.35f), Color(1, 1, 1, 1));
        Dot(p, toPixels(at), r, style.marker);
    }

    image.pixels.resize(p.rgba.size() * 4);
    for (size_t i = 0; i < p.rgba.size(); ++i) {
        const Color& c = p.rgba[i];
        for (int k = 0; k < 4; ++k) {
            image.pixels[i * 4 + static_cast<size_t>(k)] =
                static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

}  // namespace shoal
