#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "world/GlobePolygons.h"

namespace shoal {

// The land as a picture of the whole Earth, kCellsPerDegree cells a degree (rows from the north
// pole, columns from longitude -180), filled from the polygons once: a globe picture then looks a
// pixel's place up here instead of asking the polygons.
class LandMask {
public:
    static constexpr int kCellsPerDegree = 4;
    static constexpr int kColumns = 360 * kCellsPerDegree;
    static constexpr int kRows = 180 * kCellsPerDegree;
    static constexpr float kPoleCap = -84.2f;

    LandMask();  // all sea
    // A cell is land when its centre lies inside some polygon by the land test's crossing rule
    // (the coast band of a hundredth of a degree is far below a cell), or lies south of kPoleCap,
    // where the coastlines end (unless there are no polygons at all).
    explicit LandMask(const std::vector<GlobePolygons>& polygons);

    // 0 sea … 1 land, blended between cell centres so coasts come out smooth.
    float Land(float latitude, float longitude) const;
    bool IsLand(float latitude, float longitude) const { return Land(latitude, longitude) >= 0.5f; }
    size_t LandCells() const;

private:
    std::vector<uint8_t> _cells;  // 0 or 1, row-major
};

// The orthographic view of the globe centred on a place: the unit disc, x right (east at the
// centre), y up (north).
namespace GlobeProjection {

// The disc point of (lat, lon); `visible` false on the far side.
float2 Project(float2 centre, float2 place, bool* visible = nullptr);
// The place under a disc point (inside the unit disc).
float2 Unproject(float2 centre, float2 disc);

}  // namespace GlobeProjection

// How a globe picture is drawn: its colours, the marker and the lines over it.
struct GlobeStyle {
    Color ocean{0.16f, 0.50f, 0.86f, 1.0f};
    Color oceanEdge{0.07f, 0.24f, 0.50f, 1.0f};
    Color land{0.55f, 0.83f, 0.45f, 1.0f};
    Color landEdge{0.30f, 0.56f, 0.30f, 1.0f};
    Color rim{0.80f, 0.93f, 1.0f, 0.85f};
    Color grid{1.0f, 1.0f, 1.0f, 0.12f};
    Color marker{1.0f, 0.63f, 0.0f, 1.0f};  // the themes' gold
    Color trail{1.0f, 1.0f, 1.0f, 0.9f};
    Color stop{1.0f, 1.0f, 1.0f, 1.0f};  // a level's start on a journey's path
    float markerRadius = 0.07f;          // of the disc's radius
    float trailWidth = 0.022f;
    bool markStops = false;  // dots at every point of the trail (a journey's levels)
};

// Draws the globe centred on `centre` into `image` (its width and height, rows from the top):
// the sea and land shaded as a ball lit from the upper left, a faint grid every 30 degrees, the
// trail (oldest first, older parts fainter) and the marker at `marker`; outside the disc clear.
void DrawGlobe(ImageRGBA& image, const LandMask& land, float2 centre, float2 marker, std::span<const float2> trail,
               const GlobeStyle& style);

}  // namespace shoal
