/*
 * Answers land and coast questions from two lookup tables built once from the polygons.
 * Construction flattens the outlines into one edge array, ordered by polygon and then by position
 * in the outline, and files edge numbers under longitude strips and grid cells. The crossing test
 * reads one strip, the coast band reads one cell, and the nearest-coast search reads cells in
 * growing square rings. The edge order carries through into each list, and the first-polygon
 * answers depend on it.
 */
#include "world/LandIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/GlobeGeometry.h"

namespace shoal {

namespace {

// How far beyond its box an edge is listed in grid cells: the coast band plus room for rounding.
constexpr float kReach = LandIndex::kMargin + 0.001f;
// Strips are widened by this much so that rounding at a strip's border loses no edge.
constexpr double kStripSlack = 1e-4;

// Packs many lists into one array with a counting sort. Both callbacks must emit the same list
// numbers, because the first pass sizes the slots that the second one fills. Entries keep the
// order in which fill emits them.
template <typename Count, typename Fill>
void BuildLists(size_t lists, std::vector<uint32_t>& start, std::vector<uint32_t>& entries, Count&& count,
                Fill&& fill) {
    start.assign(lists + 1, 0);
    // Counts go one slot up so that the running sum turns them into start offsets: sizes 2, 0, 3
    // give start = 0, 2, 2, 5, and list i runs from start[i] to start[i + 1].
    count([&](size_t list) { ++start[list + 1]; });
    for (size_t i = 0; i < lists; ++i) start[i + 1] += start[i];
    entries.assign(start[lists], 0);
    // Write cursors are a separate copy because start must keep the list borders for later
    // lookups.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    fill([&](size_t list, uint32_t edge) { entries[next[list]++] = edge; });
}

}  // namespace

namespace {

// Bucket of a value measured in buckets from the first; out of range (or not a number) clamps.
int Bucket(double position, int count) {
    const double floor = std::floor(position);
    // Written as a negation so that NaN, which fails every ordered comparison, lands in bucket 0
    // along with the negatives.
    if (!(floor > 0.0)) return 0;
    // The comparison is made in floating point before the cast, since converting a value too large
    // for int is undefined.
    if (floor >= count - 1) return count - 1;
    return static_cast<int>(floor);
}

}  // namespace

// Longitude 10.02 gives 190.02 / 0.05, about 3800.4, so strip 3800. Edges and query points must
// share this function, or a point could look in a strip that does not list its edge.
int LandIndex::StripOf(double longitude) {
    return Bucket((longitude + 180.0) / kStripWidth, kStrips);
}

int LandIndex::RowOf(double latitude) {
    return Bucket((latitude + 90.0) / kCellSize, kRows);
}

int LandIndex::ColumnOf(double longitude) {
    return Bucket((longitude + 180.0) / kCellSize, kColumns);
}

// Both ends are included: latitude 90 and longitude 180 clamp into the last row and column, which
// they touch. NaN fails.
bool LandIndex::InGrid(float2 point) const {
    return point.x >= -90.0f && point.x <= 90.0f && point.y >= -180.0f && point.y <= 180.0f;
}

LandIndex::LandIndex(const std::vector<GlobePolygons>& polygons) : _polygons(polygons) {
    for (uint32_t k = 0; k < _polygons.size(); ++k) {
        const std::vector<float2>& points = _polygons[k].Points;
        for (uint32_t i = 0; i < points.size(); ++i) {
            // Point 0 pairs with the last point, closing the outline; a polygon of one point
            // yields a single edge of zero length.
            const float2 previous = points[i == 0 ? points.size() - 1 : i - 1];
            _edges.push_back({points[i], previous, k, i});
            // One point off the grid, in whichever polygon, turns the ring search off for the
            // whole index.
            _allInGrid = _allInGrid && InGrid(points[i]);
        }
    }

    // An edge of one longitude never toggles the crossing test: it spans no strip.
    const auto eachStrip = [&](auto&& add) {
        for (uint32_t e = 0; e < _edges.size(); ++e) {
            const float lo = std::min(_edges[e].start.y, _edges[e].end.y);
            const float hi = std::max(_edges[e].start.y, _edges[e].end.y);
            if (lo == hi) continue;
            for (int s = StripOf(lo - kStripSlack), last = StripOf(hi + kStripSlack); s <= last; ++s) add(s, e);
        }
    };
    BuildLists(
        kStrips, _stripStart, _stripEdges, [&](auto&& bump) { eachStrip([&](int s, uint32_t) { bump(s); }); },
        [&](auto&& put) { eachStrip([&](int s, uint32_t e) { put(s, e); }); });

    const auto eachCell = [&](auto&& add) {
        for (uint32_t e = 0; e < _edges.size(); ++e) {
            const Edge& edge = _edges[e];
            // The box is widened so that a point's own cell lists every edge within the coast
            // band, even across a cell border. An edge whose highest latitude is 10.495 ends in
            // row 200, but with the reach of 0.011 it is listed in row 201 too.
            const int row0 = RowOf(std::min(edge.start.x, edge.end.x) - kReach);
            const int row1 = RowOf(std::max(edge.start.x, edge.end.x) + kReach);
            const int col0 = ColumnOf(std::min(edge.start.y, edge.end.y) - kReach);
            const int col1 = ColumnOf(std::max(edge.start.y, edge.end.y) + kReach);
            for (int r = row0; r <= row1; ++r) {
                for (int c = col0; c <= col1; ++c) add(static_cast<size_t>(r) * kColumns + c, e);
            }
        }
    };
    BuildLists(
        static_cast<size_t>(kRows) * kColumns, _cellStart, _cellEdges,
        [&](auto&& bump) { eachCell([&](size_t cell, uint32_t) { bump(cell); }); },
        [&](auto&& put) { eachCell([&](size_t cell, uint32_t e) { put(cell, e); }); });
}

std::optional<uint32_t> LandIndex::FirstInBand(float2 point) const {
    if (_edges.empty()) return std::nullopt;
    const size_t cell = static_cast<size_t>(RowOf(point.x)) * kColumns + ColumnOf(point.y);
    // Lists run in polygon order: the first edge in the band names the first polygon.
    for (uint32_t n = _cellStart[cell]; n < _cellStart[cell + 1]; ++n) {
        const Edge& edge = _edges[_cellEdges[n]];
        // The strict comparison and the order of the edge's ends match the plain walk's distance
        // test; changing either could alter answers at the border of the band.
        if (GlobeGeometry::DistancePointLine2D(point, edge.start, edge.end) < kMargin) return edge.polygon;
    }
    return std::nullopt;
}

std::optional<uint32_t> LandIndex::FirstCrossing(float2 point) const {
    if (_edges.empty()) return std::nullopt;
    const int strip = StripOf(point.y);
    bool inside = false;
    // No polygon has this number, so the first edge always starts a new polygon; inside is still
    // false then, and nothing is returned early.
    uint32_t polygon = std::numeric_limits<uint32_t>::max();
    for (uint32_t n = _stripStart[strip]; n < _stripStart[strip + 1]; ++n) {
        const Edge& edge = _edges[_stripEdges[n]];
        if (edge.polygon != polygon) {
            // A polygon's edges are consecutive in the strip, so a change of number means its
            // parity is final. Were the edges mixed, crossings of different polygons would cancel
            // out.
            if (inside) return polygon;
            polygon = edge.polygon;
        }
        if (GlobeGeometry::EdgeToggles(edge.start.x, edge.start.y, edge.end.x, edge.end.y, point.x, point.y)) {
            inside = !inside;
        }
    }
    // The last polygon in the strip has no successor to trigger the check in the loop.
    if (inside) return polygon;
    return std::nullopt;
}

bool LandIndex::InsideLand(float2 point) const {
    return FirstInBand(point).has_value() || FirstCrossing(point).has_value();
}

// Both tests must run: if the band finds polygon 7 and the crossing test polygon 2, the answer is
// 2.
std::optional<uint32_t> LandIndex::FirstLandPolygon(float2 point) const {
    const std::optional<uint32_t> band = FirstInBand(point);
    const std::optional<uint32_t> crossing = FirstCrossing(point);
    if (band && crossing) return std::min(*band, *crossing);
    return band ? band : crossing;
}

float2 LandIndex::NearestCoast(uint32_t polygon, float2 point) const {
    if (polygon >= _polygons.size()) return point;
    const std::vector<float2>& points = _polygons[polygon].Points;
    if (points.empty()) return point;
    // Off-grid positions clamp into border cells, where cell distance no longer bounds real
    // distance, so the whole outline is walked instead.
    if (!_allInGrid || !InGrid(point)) return GlobeGeometry::IntersectWithPolygon(points, point);

    float best = std::numeric_limits<float>::infinity();
    uint32_t bestWalk = std::numeric_limits<uint32_t>::max();
    float2 closest = point;
    // A long edge can turn up in several cells; seeing it again changes nothing, as neither its
    // distance nor its walk index is lower than before.
    const auto consider = [&](size_t cell) {
        for (uint32_t n = _cellStart[cell]; n < _cellStart[cell + 1]; ++n) {
            const Edge& edge = _edges[_cellEdges[n]];
            if (edge.polygon != polygon) continue;
            const float2 projected = GlobeGeometry::ProjectPointLine2D(point, edge.start, edge.end);
            const float distance = glm::length(projected - point);
            // The plain walk keeps the first of equal distances: the lowest walk index.
            if (distance < best || (distance == best && edge.walk < bestWalk)) {
                best = distance;
                bestWalk = edge.walk;
                closest = projected;
            }
        }
    };
    const int row0 = RowOf(point.x);
    const int col0 = ColumnOf(point.y);
    // Enough rings to reach the farthest side of the grid: row 100, column 200 gives max(100, 259,
    // 200, 519) = 519.
    const int rings = std::max({row0, kRows - 1 - row0, col0, kColumns - 1 - col0});
    // The search goes on past the first hit, because a neighbouring cell may hold a closer edge.
    // With best = 0.3 after ring 0, ring 1 is still searched; then 0.301 < 0.5 ends it.
    for (int ring = 0; ring <= rings; ++ring) {
        const int rlo = row0 - ring, rhi = row0 + ring, clo = col0 - ring, chi = col0 + ring;
        for (int r = std::max(rlo, 0); r <= std::min(rhi, kRows - 1); ++r) {
            if (r == rlo || r == rhi) {
                for (int c = std::max(clo, 0); c <= std::min(chi, kColumns - 1); ++c) {
                    consider(static_cast<size_t>(r) * kColumns + c);
                }
            } else {
                // Between its top and bottom rows a ring has just two cells per row; the inner
                // ones were visited by smaller rings.
                if (clo >= 0) consider(static_cast<size_t>(r) * kColumns + clo);
                if (chi < kColumns) consider(static_cast<size_t>(r) * kColumns + chi);
            }
        }
        // Every edge not yet seen lies at least `ring` whole cells away.
        if (best + 1e-3f < static_cast<float>(ring) * kCellSize) break;
    }
    return closest;
}

}  // namespace shoal
