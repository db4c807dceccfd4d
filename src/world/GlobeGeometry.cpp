/*
 * Plane geometry for the land test and the nearest-coast search. Two kinds of answer come from
 * here: an even-odd crossing count says whether a point lies inside an outline, and projection
 * onto each edge gives distances and closest points. The margin form of the inside test joins
 * both, asking for edge distance first and counting crossings only if the point is not near an
 * edge.
 */
#include "world/GlobeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace shoal {

bool GlobeGeometry::IsPointInPolygon(float2 point, std::span<const float2> polygon) {
    bool inside = false;
    const float px = point.x;
    const float py = point.y;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const float xi = polygon[i].x, yi = polygon[i].y;
        const float xj = polygon[j].x, yj = polygon[j].y;
        // The two strict comparisons differ only when the edge's ends lie on opposite sides of py,
        // so yj - yi is never zero here, and a vertex exactly at py is not counted twice.
        if ((py < yj) != (py < yi) && px - xi < (xj - xi) * (py - yi) / (yj - yi)) inside = !inside;
    }
    return inside;
}

float2 GlobeGeometry::ProjectPointLine2D(float2 point, float2 start, float2 end) {
    float2 d = end - start;
    const float m = glm::length(d);
    // An edge of almost no length is not normalized, which avoids dividing by zero; t then stays
    // within [0, m] and the result is practically start.
    if (m > 1e-6f) d /= m;
    // Clamping keeps the foot on the segment: from (0,0) to (0,4), point (3,9) gives t = 9, cut to
    // 4, so (0,4).
    const float t = std::clamp(glm::dot(d, point - start), 0.0f, m);
    return start + d * t;
}

float GlobeGeometry::DistancePointLine2D(float2 point, float2 start, float2 end) {
    return glm::length(ProjectPointLine2D(point, start, end) - point);
}

float GlobeGeometry::ClosestDistanceToPolygon(std::span<const float2> vertices, float2 point) {
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float2 previous = vertices[i == 0 ? vertices.size() - 1 : i - 1];
        best = std::min(best, DistancePointLine2D(point, vertices[i], previous));
    }
    return best;
}

float2 GlobeGeometry::IntersectWithPolygon(std::span<const float2> vertices, float2 point) {
    float best = std::numeric_limits<float>::infinity();
    float2 closest = point;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float2 previous = vertices[i == 0 ? vertices.size() - 1 : i - 1];
        const float2 projected = ProjectPointLine2D(point, vertices[i], previous);
        const float distance = glm::length(projected - point);
        if (distance < best) {
            best = distance;
            closest = projected;
        }
    }
    return closest;
}

bool GlobeGeometry::IsInsidePolygon(std::span<const float2> vertices, float2 point, float margin) {
    // With no vertices the distance is infinite, so this fails and the crossing count returns
    // false.
    if (ClosestDistanceToPolygon(vertices, point) < margin) return true;
    std::vector<float> vertx(vertices.size());
    std::vector<float> verty(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertx[i] = vertices[i].x;
        verty[i] = vertices[i].y;
    }
    return IsInsidePolygon(static_cast<int>(vertices.size()), vertx.data(), verty.data(), point.x, point.y);
}

bool GlobeGeometry::IsInsidePolygon(int nvert, const float* vertx, const float* verty, float testx, float testy) {
    bool inside = false;
    for (int i = 0, j = nvert - 1; i < nvert; j = i++) {
        if (EdgeToggles(vertx[i], verty[i], vertx[j], verty[j], testx, testy)) inside = !inside;
    }
    return inside;
}

float GlobeGeometry::WrapLongitude(float longitude) {
    if (longitude >= -180.0f && longitude < 180.0f) return longitude;
    if (!std::isfinite(longitude)) return longitude;
    // fmod is exact, so a longitude many turns round still lands where it should.
    double wrapped = std::fmod(static_cast<double>(longitude), 360.0);
    // One correction suffices because fmod leaves a value between -360 and 360: 540 becomes 180,
    // then -180; -190 becomes 170.
    if (wrapped >= 180.0) wrapped -= 360.0;
    if (wrapped < -180.0) wrapped += 360.0;
    const float out = static_cast<float>(wrapped);
    return out >= 180.0f ? -180.0f : out;
}

}  // namespace shoal
