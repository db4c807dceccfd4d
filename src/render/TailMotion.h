#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class Transform;

// A procedural swimming wave along a body drawn in segments (the tail's child transforms): each
// segment turns about `waveAxis` by
//     wavingRange × ramp × sin(phase − i × segmentLag)
// where the phase advances by wavingSpeed × 360° a second and the ramp brings a cold tail in over
// its first wave (1 at once with preWarm). Segments are turned from the pose they had when the
// tail first moved, so a chain of segments bends further toward its tip.
class TailMotion : public Component {
public:
    // The wave.
    float wavingSpeed = 1.5f;  // waves per second
    float wavingRange = 20;    // degrees, the largest turn of a segment either way
    float segmentLag = 40;     // degrees of phase each segment trails the one before it
    float3 waveAxis{0, 1, 0};  // the vertical: the tail sweeps over the water

    // Stepping.
    bool preWarm = false;         // start already in full motion
    bool safeDeltaTime = false;   // a long frame moves the wave by at most kSafeDeltaTime
    float interpolationRate = 1;  // share of the way to the wave a segment goes per 1/60 s; 1: exactly on it
    float updateRate = 0;         // updates per second, 0: every frame
    bool useMaxDistance = false;  // beyond maxDistance from the main camera the tail stands still
    float maxDistance = 250;      // on the water plane

    static constexpr float kSafeDeltaTime = 1.0f / 30.0f;

    // The usual set-up of a shark or creature model's tail: pre-warmed, safe delta time, exactly
    // on the wave, every frame; with `useMaxDistance` also still beyond 250 units. Does nothing
    // without a tail.
    static void Setup(TailMotion* tail, bool useMaxDistance);

    // The segments, first (nearest the body) to last; they must live as long as the tail (they
    // are normally its children). Without this, the tail takes every transform under its
    // object, depth first, when it first moves.
    void SetSegments(std::vector<Transform*> segments);
    const std::vector<Transform*>& segments() const { return _segments; }
    // A segment's current turn in degrees (0 for an unknown index).
    float SegmentAngle(int index) const;
    // The wave's phase in degrees (it only grows while the tail updates).
    float phase() const { return _phase; }
    // True when the last frame moved the tail.
    bool updating() const { return _updating; }

    // One frame of `dt` seconds; LateUpdate runs it with the frame time.
    void Step(float dt);

protected:
    void LateUpdate() override;

private:
    bool WithinActiveDistance() const;
    void TakeRestPose();
    void Apply(float dt, bool snap);

    std::vector<Transform*> _segments;
    std::vector<quaternion> _rest;
    std::vector<float> _angles;  // degrees
    float _phase = 0;            // degrees
    float _sinceUpdate = 0;      // seconds owed to the next update at a set rate
    bool _posed = false;
    bool _updating = false;
};

}  // namespace shoal
