#pragma once

#include <span>

#include "platform/Math.h"

namespace shoal {

// The plane geometry of the land test, on (latitude, longitude) points in degrees. The index in
// LandIndex and the plain walks over a polygon go through these same functions, so both give the
// same answers to the last bit.
namespace GlobeGeometry {

// Crossing test on a list of points (x latitude, y longitude); the list must not be empty.
bool IsPointInPolygon(float2 point, std::span<const float2> polygon);
float DistancePointLine2D(float2 point, float2 start, float2 end);
float2 ProjectPointLine2D(float2 point, float2 start, float2 end);
// Edges in walk order: point 0 with the last, point 1 with point 0, ...; +inf for an empty list.
float ClosestDistanceToPolygon(std::span<const float2> vertices, float2 point);
// Closest point on the edges (the first of equals in walk order); the point itself for no points.
float2 IntersectWithPolygon(std::span<const float2> vertices, float2 point);
// Inside, or within `margin` of an edge (a band around the coast counts as land).
bool IsInsidePolygon(std::span<const float2> vertices, float2 point, float margin);
bool IsInsidePolygon(int nvert, const float* vertx, const float* verty, float testx, float testy);

// One edge's step of the array crossing test: does edge (i, j) toggle the test at (tx, ty)?
inline bool EdgeToggles(float xi, float yi, float xj, float yj, float tx, float ty) {
    return ((ty >= yi && ty < yj) || (ty >= yj && ty < yi)) && tx < (xj - xi) * (ty - yi) / (yj - yi) + xi;
}

// A longitude brought into [-180, 180): the map runs past the date line, the coastlines do not.
float WrapLongitude(float longitude);

}  // namespace GlobeGeometry
}  // namespace shoal
