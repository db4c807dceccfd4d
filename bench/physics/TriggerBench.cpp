// The trigger phase with many moving triggers in one area: the broad phase, the sphere tests and
// the contact diff, on the main thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/Services.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace shoal {
namespace {

// Spreads moving triggers over a square of 500 by 500 and times only the trigger step. Fixed
// seeding repeats the same layout and headings on each run with the same library. The objects are
// created and their starts run before the loop; each iteration then moves them with the clock
// paused.
void BM_TriggerStep(benchmark::State& state) {
    Services::ResetAll();
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-250, 250);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    std::vector<Transform*> movers;
    std::vector<float> headings;
    for (int i = 0; i < count; ++i) {
        GameObject& o = GameObject::Create("t");
        o.transform().SetPosition({place(random), 0, place(random)});
        o.AddComponent<Rigidbody>();
        // One in ten gets 6 instead of 2: 200 of the 2,000.
        o.AddComponent<SphereCollider>(i % 10 == 0 ? 6.0f : 2.0f);
        movers.push_back(&o.transform());
        headings.push_back(angle(random));
    }
    World::Current().RunStarts();
    TriggerSystem& triggers = TriggerSystem::Current();
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < movers.size(); ++i) {
            float3 p = movers[i]->position() + float3(std::sin(headings[i]), 0, std::cos(headings[i])) * 0.8f;
            // A mover past the edge turns by half a circle but still takes this step; the next
            // brings it back. Heading along +x from 249.6, it reaches 250.4, turns, then returns
            // to 249.6.
            if (std::abs(p.x) > 250 || std::abs(p.z) > 250) headings[i] += 3.14159265f;
            movers[i]->SetPosition(p);
        }
        state.ResumeTiming();
        triggers.Step();
    }
    // Both counters are read before ResetAll clears the services.
    state.counters["contacts"] = static_cast<double>(triggers.ContactCount());
    state.counters["tests"] = static_cast<double>(triggers.PairTests());
    Services::ResetAll();
}
BENCHMARK(BM_TriggerStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shoal

BENCHMARK_MAIN();
