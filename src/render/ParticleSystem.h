#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "render/SpriteSheetRenderer.h"

namespace shoal {

class AtlasMaterial;
class IRenderer;
struct ViewRect;

// Flat atlas-sprite particles on the water (eat bursts, speed trails, bubbles). Particles fly
// in straight lines (no gravity), grow or shrink and tint over their life. All systems step in
// one simulation step and draw in one draw step after the world sprites, instanced like the
// fish. Random draws come from the system's own xorshift, so a seeded system is repeatable and
// never disturbs the run's global random source.
class ParticleSystem : public Component {
public:
    enum class SimulationSpace {
        Local,  // particles ride along with the object
        World,  // particles stay where they were born
    };

    struct Particle {
        float3 position{0};  // in the simulation space
        float3 velocity{0};  // units per second, in the simulation space
        float age = 0;
        float lifetime = 1;
        float rotation = 0;  // degrees about the vertical
        float spin = 0;      // degrees per second
        Color color{1};      // start colour
    };

    // Emission.
    bool playOnAwake = true;  // Play() before the first frame
    int burstCount = 0;       // emitted by every Play()
    float emissionRate = 0;   // particles per second while playing
    int maxParticles = 1000;
    // Start values. The colour is startColor, or with randomStartColor one drawn between it and
    // startColorMax.
    Color startColor{1, 1, 1, 1};
    Color startColorMax{1, 1, 1, 1};
    bool randomStartColor = false;
    float startLifetime = 1;     // seconds
    float2 startSpeed{1, 1};     // units per second, min and max
    float2 startRotation{0, 0};  // degrees, min and max
    float2 rotationSpeed{0, 0};  // degrees per second, min and max
    float direction = 0;         // degrees from the object's forward, about the vertical
    float spread = 360;          // degrees, the whole fan around `direction`
    float shapeRadius = 0;       // particles are born in a disc of this radius
    SimulationSpace simulationSpace = SimulationSpace::World;
    // Over life: size goes from start to end (world units, not scaled by the object) and the
    // start colour is multiplied by a tint that goes from white to endTint (alpha 0: fade out).
    float startSize = 1;
    float endSize = 1;
    Color endTint{1, 1, 1, 1};
    // Drawing: the atlas rectangle, and the order among particle systems (higher draws later).
    float4 region{1, 1, 0, 0};
    int sortingOrder = 0;

    // Sets the region from the atlas by sprite name (the whole picture for an unknown name).
    void SetSprite(const std::string& spriteName);
    // One start colour.
    void SetStartColor(const Color& color) {
        startColor = color;
        randomStartColor = false;
    }
    // A start colour drawn between these two for each particle.
    void SetStartColor(const Color& min, const Color& max) {
        startColor = min;
        startColorMax = max;
        randomStartColor = true;
    }
    // Restarts the random sequence (0 is taken as 1: xorshift never leaves 0). Systems are
    // otherwise seeded in creation order, so a run with the same objects is the same.
    void SetSeed(uint32_t seed);
    uint32_t seed() const { return _seed; }

    // Emits `count` particles now (up to maxParticles alive), playing or not.
    void Emit(int count);
    // Starts emitting: the burst now, then the rate every frame.
    void Play();
    // Stops emitting; particles alive live out their life.
    void Stop();
    // Removes every particle.
    void Clear();
    bool isPlaying() const { return _playing; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    // Advances this system by `dt` seconds: ageing, expiry, motion, then rate emission.
    void Simulate(float dt);
    // A particle's look now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float3 WorldPosition(const Particle& p) const;

    // Every enabled system on an active object, in enabling order.
    static const std::vector<ParticleSystem*>& All();
    static void SimulateAll(float dt);
    // The visible particles' instances in drawing order: systems by ascending sortingOrder
    // (then enabling order), each system's particles oldest first.
    static void Collect(const ViewRect& rect, SpriteSheetRenderer::InstanceArrays& out);
    // Draws them in slices of at most 1023 with the sprite shader; returns the number of draws.
    static int DrawAll(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect);

    // The frame steps every system shares, present while any system is enabled.
    static constexpr const char* kStepName = "particles";
    static constexpr int kDrawOrder = 50;  // after the world's sprites, before the screen's UI

    ParticleSystem();
    // Leaves the registry even when the world is torn down without lifecycle calls.
    ~ParticleSystem() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float NextUniform();  // [0, 1)
    float Between(float a, float b) { return a + (b - a) * NextUniform(); }
    void EmitOne(const float4x4& localToWorld, const quaternion& worldRotation);

    std::vector<Particle> _particles;
    uint32_t _seed = 1;
    uint32_t _state = 1;
    float _owed = 0;  // fraction of a particle the rate has accumulated
    bool _playing = false;
};

}  // namespace shoal
