/*
 * Emits, ages and draws particles as sprites lying flat in the horizontal plane. Enabled systems
 * enter a shared registry; the first one installs one simulation step and one draw step for them
 * all, and the last to leave removes both. A simulation step ages the living particles before
 * emitting new ones. A draw step gathers the particles in view from the registered systems into
 * shared instance arrays and draws them with the units atlas's material. Both passes refill the
 * same `sorted` list, so neither may run inside the other.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/scene/Transform.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/GameUtils.h"
#include "render/SpriteRenderer.h"
#include "render/ViewRect.h"

namespace shoal {
namespace {

// The systems of the run and what their draw keeps from frame to frame.
struct ParticleRegistry {
    std::vector<ParticleSystem*> systems;
    std::vector<ParticleSystem*> sorted;
    SpriteSheetRenderer::InstanceArrays instances;
    // The renderer `quad` was made on; DrawAll makes a new mesh when it is given a different one.
    IRenderer* meshRenderer = nullptr;
    MeshId quad = 0;
    uint32_t created = 0;  // seeds systems in creation order
};

using Registry = Locator<ParticleRegistry, ServiceTier::Scene>;

// Runs at every OnEnable; the Has checks keep a single copy of each step however many systems are
// enabled.
void AddFrameSteps() {
    FramePhases& phases = Engine::Phases();
    if (!phases.Has(FramePhase::Simulation, ParticleSystem::kStepName)) {
        phases.Add(FramePhase::Simulation, ParticleSystem::kStepName, StepOrder::Normal,
                   [](const FrameStep& step) { ParticleSystem::SimulateAll(step.dt); });
    }
    if (!phases.Has(FramePhase::Draw, ParticleSystem::kStepName)) {
        phases.Add(FramePhase::Draw, ParticleSystem::kStepName, ParticleSystem::kDrawOrder, [](const FrameStep& step) {
            Camera* camera = Camera::main();
            if (camera == nullptr || step.renderer == nullptr) return;
            ParticleSystem::DrawAll(*step.renderer, Atlas::Instance().GetMaterial(0),
                                    camera->VisibleRect(camera->aspect()));
        });
    }
}

void RemoveFrameSteps() {
    // A world torn down without lifecycle calls may outlive the engine's phases: look, don't make.
    if (!Engine::HasPhases()) return;
    Engine::Phases().Remove(FramePhase::Simulation, ParticleSystem::kStepName);
    Engine::Phases().Remove(FramePhase::Draw, ParticleSystem::kStepName);
}

// Disabling, destroying and the destructor all end here, so a system may already be gone.
// Comparing the sizes lets only the call that empties the list remove the frame steps.
void Forget(ParticleSystem* system) {
    if (!Registry::has_value()) return;
    auto& all = Registry::value().systems;
    const auto before = all.size();
    all.erase(std::remove(all.begin(), all.end(), system), all.end());
    if (before != all.size() && all.empty()) RemoveFrameSteps();
}

uint32_t Mix(uint32_t x) {
    // Spreads consecutive counters over the whole range, so neighbouring systems' sequences differ.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// The turn about the vertical in radians, taken from where the rotation sends +z: 0 when it stays
// on +z, a quarter turn (π/2) when it lands on +x.
float Heading(const quaternion& rotation) {
    const float3 f = rotation * float3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

// Translation × a turn of `radians` about the vertical × the quad laid flat, facing up: the same
// layout as the fish's sprite matrix.
float4x4 FlatMatrix(const float3& position, float radians, float size) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    float4x4 out(0.0f);
    out[0] = float4(c * size, 0, -s * size, 0);
    out[1] = float4(s * size, 0, c * size, 0);
    // The quad faces its own −z; sending z to −y makes that face look up at the camera. Size
    // scales only the other two axes.
    out[2] = float4(0, -1, 0, 0);
    out[3] = float4(position, 1);
    return out;
}

}  // namespace

void ParticleSystem::SetSprite(const std::string& spriteName) {
    region = Atlas::Instance().GetUnitsUv(spriteName);
}

void ParticleSystem::SetSeed(uint32_t seed) {
    // Zero would stay zero through every shift and xor in NextUniform, so 1 takes its place.
    _seed = seed == 0 ? 1 : seed;
    _state = _seed;
}

float ParticleSystem::NextUniform() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result lies in 0...1 and never reaches
    // 1.
    return static_cast<float>(_state >> 8) * (1.0f / 16777216.0f);
}

ParticleSystem::ParticleSystem() {
    SetSeed(Mix(++Registry::value().created));
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    auto& all = Registry::value().systems;
    // Taking out an earlier entry first keeps the system listed once; a second entry would
    // simulate and draw it twice per frame.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    all.push_back(this);
    AddFrameSteps();
}
ParticleSystem::~ParticleSystem() {
    Forget(this);
}
void ParticleSystem::OnDisable() {
    Forget(this);
}
void ParticleSystem::OnDestroy() {
    Forget(this);
}

// Living particles stay, so a repeated call adds another burst to them, up to maxParticles.
void ParticleSystem::Play() {
    _playing = true;
    _owed = 0;
    Emit(burstCount);
}

// Ends only the emission: Simulate goes on moving and ageing the living particles until they
// expire.
void ParticleSystem::Stop() {
    _playing = false;
    _owed = 0;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// What does not fit is dropped, not postponed: with 95 alive and a limit of 100, a request for 20
// makes 5.
void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = transform();
    const float4x4 localToWorld = t.LocalToWorld();
    const quaternion rotation = t.rotation();
    _particles.reserve(_particles.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EmitOne(localToWorld, rotation);
}

void ParticleSystem::EmitOne(const float4x4& localToWorld, const quaternion& worldRotation) {
    Particle p;
    // The draws always come in this order, so a seed gives the same particles whatever the settings.
    const float angle = (direction + (NextUniform() - 0.5f) * spread) * kRadiansPerDegree;
    const float speed = Between(startSpeed.x, startSpeed.y);
    const float discAngle = NextUniform() * 6.2831853f;
    // The square root spreads points evenly over the disc's area instead of crowding the centre: a
    // draw of 0.25 lands at half the radius.
    const float discRadius = shapeRadius * std::sqrt(NextUniform());
    const float t = NextUniform();
    p.rotation = Between(startRotation.x, startRotation.y);
    p.spin = Between(rotationSpeed.x, rotationSpeed.y);
    p.color = randomStartColor ? glm::mix(startColor, startColorMax, t) : startColor;
    p.lifetime = startLifetime;

    const float3 offset(std::sin(discAngle) * discRadius, 0, std::cos(discAngle) * discRadius);
    const float3 velocity = float3(std::sin(angle), 0, std::cos(angle)) * speed;
    if (simulationSpace == SimulationSpace::Local) {
        p.position = offset;
        p.velocity = velocity;
    } else {
        // A world-space particle takes the system's place and heading once, at birth, and does not
        // follow it afterwards. Its rotation is in degrees, hence the conversion of Heading's
        // radians.
        p.position = float3(localToWorld * float4(offset, 1));
        p.velocity = worldRotation * velocity;
        p.rotation += Heading(worldRotation) / kRadiansPerDegree;
    }
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Ageing and expiry keep the survivors in birth order: the draw order stays put.
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        // Survivors are packed in place; `kept` never passes `i`, so no unread particle is
        // overwritten.
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (!_playing || emissionRate <= 0) return;
    // The fraction carries over between steps: 25 per second at a dt of 0.1 owes 2.5, emits 2 and
    // keeps 0.5, so the next step emits 3. Particles refused by the limit are still paid off, so
    // no backlog builds up.
    _owed += emissionRate * dt;
    const int due = static_cast<int>(_owed);
    _owed -= static_cast<float>(due);
    Emit(due);
}

// Linear over the life: from 2 to 0 with an age of 1 out of 4 gives 1.5. A lifetime of zero or
// less counts as finished and gives the end size.
float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    // The tint starts as white, which leaves the birth colour unchanged, and reaches endTint at
    // the end of life.
    return p.color * glm::mix(Color(1), endTint, t);
}

float3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return float3(transform().LocalToWorld() * float4(p.position, 1));
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Registry::value().systems;
}

void ParticleSystem::SimulateAll(float dt) {
    // A copy: a system may be switched off by what its particles touch.
    ParticleRegistry& registry = Registry::value();
    registry.sorted = registry.systems;
    for (ParticleSystem* system : registry.sorted) system->Simulate(dt);
}

void ParticleSystem::Collect(const ViewRect& rect, SpriteSheetRenderer::InstanceArrays& out) {
    out.matrices.clear();
    out.uvs.clear();
    out.colors.clear();
    out.materials.clear();
    ParticleRegistry& registry = Registry::value();
    registry.sorted = registry.systems;
    // Lower orders come first and so lie underneath. A stable sort keeps equal orders in the order
    // they were enabled, so overlapping systems do not swap between frames.
    std::stable_sort(
        registry.sorted.begin(), registry.sorted.end(),
        [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
    for (const ParticleSystem* system : registry.sorted) {
        const bool local = system->simulationSpace == SimulationSpace::Local;
        // Local particles follow their system, so its matrix and heading are applied at each draw,
        // fetched once per system; world particles need neither.
        const float4x4 toWorld = local ? system->transform().LocalToWorld() : float4x4(1.0f);
        const float turn = local ? Heading(system->transform().rotation()) : 0.0f;
        for (const Particle& p : system->_particles) {
            const float3 at = local ? float3(toWorld * float4(p.position, 1)) : p.position;
            if (!rect.Contains(at.x, at.z)) continue;
            // The four arrays run in parallel: a particle adds one entry to each or, when culled,
            // to none.
            out.matrices.push_back(FlatMatrix(at, p.rotation * kRadiansPerDegree + turn, system->SizeOf(p)));
            out.uvs.push_back(system->region);
            out.colors.push_back(system->ColorOf(p));
            out.materials.push_back(0);
        }
    }
}

int ParticleSystem::DrawAll(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect) {
    ParticleRegistry& registry = Registry::value();
    Collect(rect, registry.instances);
    // With nothing in view, no mesh is made and no texture is uploaded.
    if (registry.instances.size() == 0) return 0;
    if (registry.meshRenderer != &renderer || registry.quad == 0) {
        registry.quad = renderer.CreateMesh(GameUtils::GenerateQuadMesh(1, 1));
        registry.meshRenderer = &renderer;
    }
    return SpriteSheetRenderer::DrawSlices(renderer, registry.quad, material.Texture(renderer),
                                           SpriteRenderer::kShaderName, registry.instances);
}

}  // namespace shoal
