// 200 hunters around a steered player shark, all of them chasing it: one whole frame of the
// game's frame function (triggers, the hunters' and the player's steps, the flock with the
// hunters as obstacles, tweens), on one thread. The player is kept small and under protection,
// so every hunter attacks and none bites or is eaten, and the count stays the same throughout.
#include <benchmark/benchmark.h>

#include <cmath>

#include "actors/ActorTemplates.h"
#include "actors/Hunter.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/SkinModels.h"
#include "flock/BoidProxies.h"
#include "flock/EntityMirror.h"
#include "flow/GameBase.h"
#include "flow/GameFrame.h"
#include "game/GameCore.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {

void BM_HuntersFrame(benchmark::State& state) {
    Services::ResetAll();
    Log::SetEcho(false);
    jobs::SetThreadCount(1);
    Random::Seed(5);
    InMemoryPreferences prefs;
    PlayerPrefs::Install(&prefs);
    GameConfig::InitDefaults();
    GameOptions::Init();
    GameBase::Init();
    InstallGameFrame();
    SkinModels::Register();
    ActorTemplates::Register();
    HeadlessBackend backend;

    GameObject& o = GameObject::Create("Player");
    o.AddComponent<EntityMirror>();
    o.AddComponent<BoidObstacleProxy>();
    PlayerTargetBehaviour& player = o.AddComponent<PlayerTargetBehaviour>();
    player.UpdateFishSkin("megalodon");  // not a hunter's skin: every one of them attacks
    World::Current().RunStarts();
    player.Reset();
    player.SetPlaying(true);
    GameCore::Pause = false;

    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float a = Random::Range(0.0f, 6.2831853f);
        const float r = Random::Range(20.0f, 150.0f);
        GameObject* h = CResources::Instantiate("Prefab/Hunter", float3(r * std::sin(a), 0, r * std::cos(a)));
        if (h) h->GetComponent<Hunter>()->SetType(i % 6);
    }
    const auto keepSmallAndSafe = [&] {
        player.Health = 0.4f * player.HealthMax;  // size 1.4: every hunter is at least as big
        player.SetReviveSafeTime(100);
        player.collider()->SetEnabled(true);  // protected, yet still seen
    };
    keepSmallAndSafe();
    Engine::Step(backend, true);  // first activations

    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) / 60.0f;
        Input::SetStick(float2(std::sin(t * 0.7f), std::cos(t * 0.7f)));
        Engine::Step(backend, true);
        keepSmallAndSafe();
    }
    int chasing = 0;
    int alive = 0;
    for (GameObject* root : World::Current().Roots()) {
        if (const Hunter* h = root->GetComponent<Hunter>()) {
            ++alive;
            if (h->playerShark()) ++chasing;
        }
    }
    state.counters["hunters"] = alive;
    state.counters["chasing"] = chasing;
    Services::ResetAll();
}
BENCHMARK(BM_HuntersFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace shoal

BENCHMARK_MAIN();
