/*
 * Swings a chain of transforms along a travelling sine wave, turning each from a stored rest
 * rotation. Each frame Step limits the time, checks the camera distance and update rate, captures
 * the rest pose if needed, and then applies the wave. Segments, rest rotations and angles share
 * one index, so they must be rebuilt together.
 */
#include "render/TailMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "render/Camera.h"

namespace shoal {
namespace {

void CollectDescendants(const Transform& t, std::vector<Transform*>& out) {
    for (Transform* child : t.children()) {
        out.push_back(child);
        CollectDescendants(*child, out);
    }
}

}  // namespace

void TailMotion::Setup(TailMotion* tail, bool useMaxDistance) {
    if (tail == nullptr) return;
    tail->preWarm = true;
    tail->safeDeltaTime = true;
    tail->interpolationRate = 1;
    tail->updateRate = 0;
    if (useMaxDistance) {
        tail->maxDistance = 250;
        tail->useMaxDistance = true;
    }
}

// Clearing _posed makes the next applied step capture rest rotations and zero the angles again;
// the phase carries on.
void TailMotion::SetSegments(std::vector<Transform*> segments) {
    _segments = std::move(segments);
    _posed = false;
}

float TailMotion::SegmentAngle(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _angles.size()) return 0;
    return _angles[static_cast<size_t>(index)];
}

void TailMotion::LateUpdate() {
    Step(Time::DeltaTime());
}

// Squared lengths avoid a root, and height is ignored: offsets of 150 and 200 give 62500, exactly
// 250², which still counts as within range.
bool TailMotion::WithinActiveDistance() const {
    if (!useMaxDistance) return true;
    const Camera* camera = Camera::main();
    if (camera == nullptr) return true;
    const float3 d = transform().position() - camera->transform().position();
    return d.x * d.x + d.z * d.z <= maxDistance * maxDistance;
}

void TailMotion::TakeRestPose() {
    if (_segments.empty()) CollectDescendants(transform(), _segments);
    _rest.clear();
    for (const Transform* segment : _segments) _rest.push_back(segment->localRotation);
    _angles.assign(_segments.size(), 0.0f);
    _posed = true;
}

void TailMotion::Step(float dt) {
    // Cleared first so that every early return below reports a still tail.
    _updating = false;
    if (safeDeltaTime) dt = std::min(dt, kSafeDeltaTime);
    dt = std::max(dt, 0.0f);
    if (!WithinActiveDistance()) return;
    if (updateRate > 0) {
        // At a set rate the wave jumps by the time since its last update, so it keeps its speed.
        // A frame that reaches the interval but for rounding counts as reaching it.
        _sinceUpdate += dt;
        if (_sinceUpdate + 1e-5f < 1.0f / updateRate) return;
        dt = _sinceUpdate;
        _sinceUpdate = 0;
    }
    // Read before TakeRestPose sets _posed, or the pre-warm snap would never happen.
    const bool first = !_posed;
    if (first) TakeRestPose();
    Apply(dt, first && preWarm);
    _updating = true;
}

// `snap`: the first update of a pre-warmed tail, put straight on the wave.
void TailMotion::Apply(float dt, bool snap) {
    _phase += wavingSpeed * 360.0f * dt;
    const float ramp = preWarm ? 1.0f : std::min(1.0f, _phase / 360.0f);
    const float rate = std::clamp(interpolationRate, 0.0f, 1.0f);
    // The power makes smoothing independent of frame rate: at rate 0.5, one step of 1/30 s covers
    // 0.75 of the gap, as do two of 1/60 s.
    const float share = snap || rate >= 1.0f ? 1.0f : 1.0f - std::pow(1.0f - rate, dt * 60.0f);
    // Normalizing a zero axis would divide by zero, so the vertical stands in.
    const float3 axis = glm::length(waveAxis) > 0 ? glm::normalize(waveAxis) : float3(0, 1, 0);
    for (size_t i = 0; i < _segments.size(); ++i) {
        // With range 20, lag 40, full ramp and phase 90, segment 0 aims for 20° and segment 1 for
        // about 15.3°.
        const float wave =
            wavingRange * ramp * std::sin((_phase - static_cast<float>(i) * segmentLag) * kRadiansPerDegree);
        _angles[i] += (wave - _angles[i]) * share;
        // Built from the rest rotation each time, so turns do not pile up over frames.
        _segments[i]->localRotation = _rest[i] * glm::angleAxis(_angles[i] * kRadiansPerDegree, axis);
    }
}

}  // namespace shoal
