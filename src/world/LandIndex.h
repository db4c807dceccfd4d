#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "world/GlobePolygons.h"

namespace shoal {

// The land polygons indexed so that a question looks at a few dozen edges instead of all of them,
// with the same answers as walking every polygon (GlobeGeometry's rules, bit for bit):
// - the crossing test toggles only on edges whose longitude span holds the point, so thin
//   longitude strips list every edge that spans them;
// - the coast band (closer than the margin to an edge) and the nearest coast need the edges near
//   the point, so a grid of half-degree cells lists every edge whose box comes near the cell.
// Questions take the longitude as given: wrap it first (GlobeGeometry::WrapLongitude).
class LandIndex {
public:
    static constexpr float kMargin = 0.01f;  // the coast band of the land test, degrees

    LandIndex() = default;
    explicit LandIndex(const std::vector<GlobePolygons>& polygons);

    // Some polygon with points holds the point: inside, or within kMargin of its coast.
    bool InsideLand(float2 point) const;
    // The first polygon in list order that holds the point, if any.
    std::optional<uint32_t> FirstLandPolygon(float2 point) const;
    // IntersectWithPolygon of that polygon's points: the closest point on its edges.
    float2 NearestCoast(uint32_t polygon, float2 point) const;

    bool empty() const { return _edges.empty(); }

private:
    struct Edge {
        float2 start;  // point i
        float2 end;    // point i - 1 (the last for i = 0)
        uint32_t polygon;
        uint32_t walk;  // i: the order of the plain walk, which breaks ties
    };

    static constexpr float kStripWidth = 0.05f;  // degrees of longitude
    static constexpr int kStrips = 7200;
    static constexpr float kCellSize = 0.5f;  // degrees
    static constexpr int kRows = 360;         // latitude -90 .. 90
    static constexpr int kColumns = 720;      // longitude -180 .. 180

    static int StripOf(double longitude);
    static int RowOf(double latitude);
    static int ColumnOf(double longitude);
    bool InGrid(float2 point) const;
    // The first polygon (lowest index) whose coast band holds the point; the first whose
    // crossing test does.
    std::optional<uint32_t> FirstInBand(float2 point) const;
    std::optional<uint32_t> FirstCrossing(float2 point) const;

    std::vector<GlobePolygons> _polygons;
    bool _allInGrid = true;  // the nearest-coast search's bound holds only for points on the grid
    std::vector<Edge> _edges;
    // Strip s lists _edges indices in _stripEdges[_stripStart[s] .. _stripStart[s + 1]), by polygon.
    std::vector<uint32_t> _stripStart;
    std::vector<uint32_t> _stripEdges;
    // Cell (row, column) likewise, at row * kColumns + column.
    std::vector<uint32_t> _cellStart;
    std::vector<uint32_t> _cellEdges;
};

}  // namespace shoal
