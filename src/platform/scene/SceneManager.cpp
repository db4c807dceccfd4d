/*
 * Keeps a table of named builder functions and runs one of them to switch scenes. An immediate
 * load calls Build directly, while an asynchronous one waits in a queue that Update drains through
 * the same Build. Builders, queue, active name and history share one function-local state, which
 * Reset empties.
 */
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

#include <map>
#include <vector>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/scene/World.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kSceneManagerResetRegistered =
    Services::Register("SceneManager", &SceneManager::Reset, ServiceTier::Scene);
}  // namespace

namespace {

struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<Pending> pending;
    std::string active;
    std::vector<std::string> history;
    int lastSceneId = 0;
};

SceneState& sceneManagerState() {
    static SceneState s;
    return s;
}

// The name must be registered: operator[] would insert an empty function for a missing one, and
// calling that throws. Code inside the builder still sees the previous scene as active.
void Build(SceneState& s, const std::string& name) {
    World& world = World::Current();
    const int previous = world.currentSceneId();
    // The first build raises lastSceneId from 0 to 1 and gets id 2; the World starts at 1, so
    // objects made before any load carry that.
    const int id = ++s.lastSceneId + 1;  // 0 is kept for objects that survive loads
    // Set before the builder runs, so its objects do not carry the previous id, which DestroyScene
    // matches below.
    world.SetCurrentSceneId(id);
    s.builders[name]();
    world.DestroyScene(previous);
    s.active = name;
    s.history.push_back(name);
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    sceneManagerState().builders[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) {
    return sceneManagerState().builders.count(name) > 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    SceneState& s = sceneManagerState();
    auto operation = std::make_shared<AsyncOperation>();
    if (!Has(name)) {
        Log::Warning(fmt::format("[scene] no scene named {}", name));
        return operation;
    }
    s.pending.push_back({name, operation});
    return operation;
}

void SceneManager::LoadScene(const std::string& name) {
    SceneState& s = sceneManagerState();
    if (!Has(name)) {
        Log::Warning(fmt::format("[scene] no scene named {}", name));
        return;
    }
    Build(s, name);
}

const std::string& SceneManager::ActiveScene() {
    return sceneManagerState().active;
}
const std::vector<std::string>& SceneManager::History() {
    return sceneManagerState().history;
}

void SceneManager::Update() {
    SceneState& s = sceneManagerState();
    if (s.pending.empty()) return;
    std::vector<Pending> loads;
    // Taking the queue out first lets a builder request another load: it lands in the emptied
    // queue and waits for the next Update.
    loads.swap(s.pending);
    for (auto& load : loads) {
        Build(s, load.name);
        load.operation->_done = true;
    }
}

void SceneManager::Reset() {
    SceneState& s = sceneManagerState();
    s.builders.clear();
    s.pending.clear();
    s.active.clear();
    s.history.clear();
    s.lastSceneId = 0;
}

}  // namespace shoal
