/*
 * Runs small object trees through engine frames on a headless backend and checks the rules of the
 * scene layer: hook order, activation, deferred destruction, lookup, transforms and scene loading.
 * LifecycleRecorder components append the hooks they receive to one global log, which a test
 * compares with the exact sequence it expects. The fixture resets the engine and empties the log
 * before a test begins, and several tests empty it again so that a comparison covers a single
 * step. Time advances only where a test calls test::StepFrames or Engine::Run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTestSupport.h"

namespace shoal {
namespace {

// Global rather than a member of the recorder, because the destruction test reads OnDisable and
// OnDestroy entries after their component is gone.
std::vector<std::string> g_calls;

class LifecycleRecorder : public Component {
public:
    explicit LifecycleRecorder(std::string tag) : tag(std::move(tag)) {}
    std::string tag;

protected:
    void Awake() override { g_calls.push_back(tag + ":Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
    void Start() override { g_calls.push_back(tag + ":Start"); }
    void Update() override { g_calls.push_back(tag + ":Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
};

class SceneRuntimeTest : public ::testing::Test {
protected:
    // The log is emptied after the reset, so a hook fired while leftover objects are torn down
    // cannot leak into the next test's expectations.
    void SetUp() override {
        test::ResetEngine();
        g_calls.clear();
    }
    HeadlessBackend backend;
};

TEST_F(SceneRuntimeTest, LifecycleRunsInOrderAndUpdatesFollowCreationOrder) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<LifecycleRecorder>("a");
    GameObject& b = GameObject::Create("b");
    b.AddComponent<LifecycleRecorder>("b");
    // Awake and OnEnable run inside AddComponent when the object is active, so a's pair is
    // complete before b exists. Start is absent because it waits for a frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

    g_calls.clear();
    test::StepFrames(backend, 1);
    // Hooks run in passes over all components: both Starts, then both Updates, then both
    // LateUpdates, with a before b in each pass.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(SceneRuntimeTest, InactiveObjectAwakesOnFirstActivationAndStopsUpdating) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    // Switched off before the component is added, so the recorder joins an inactive hierarchy
    // although the child's own switch is on. That postpones even Awake.
    parent.SetActive(false);
    child.AddComponent<LifecycleRecorder>("c");
    EXPECT_TRUE(g_calls.empty());

    test::StepFrames(backend, 1);
    EXPECT_TRUE(g_calls.empty());

    parent.SetActive(true);
    // Activation wakes the component at once, without a frame. No frame runs before the parent is
    // switched off again, so Start never appears and OnDisable follows OnEnable directly.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_calls.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

// Updates follow every way a component stops or starts running: its own switch, a parent switched
// off, a move under an inactive parent and back.
TEST_F(SceneRuntimeTest, OnlyEnabledComponentsInActiveHierarchiesUpdate) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& a = GameObject::Create("a");
    LifecycleRecorder& recorder = a.AddComponent<LifecycleRecorder>("a");
    test::StepFrames(backend, 1);
    // Each call advances the engine by one frame and counts only a's Update entries, so the result
    // is 1 while the component runs and 0 while it is stopped.
    const auto updates = [&] {
        g_calls.clear();
        test::StepFrames(backend, 1);
        return std::count(g_calls.begin(), g_calls.end(), "a:Update");
    };
    EXPECT_EQ(updates(), 1);
    recorder.SetEnabled(false);
    EXPECT_EQ(updates(), 0);
    recorder.SetEnabled(true);
    EXPECT_EQ(updates(), 1);
    // Here the move itself changes the state: a stays switched on, but its new parent is inactive.
    a.transform().SetParent(&off.transform());
    EXPECT_EQ(updates(), 0);
    a.transform().SetParent(nullptr);
    EXPECT_EQ(updates(), 1);
    // The other order: a moves under an active parent, which is then switched off and on, so the
    // change has to reach a child that is already attached.
    off.SetActive(true);
    a.transform().SetParent(&off.transform());
    off.SetActive(false);
    EXPECT_EQ(updates(), 0);
    off.SetActive(true);
    EXPECT_EQ(updates(), 1);
    GameObject::Destroy(off);  // destroyed: no more updates, even in the frame that removes it
    EXPECT_EQ(updates(), 0);
}

// A headless run draws one step in N; what runs during a step can ask whether it will be drawn.
TEST_F(SceneRuntimeTest, AHeadlessRunDrawsOneStepInDrawEvery) {
    std::vector<bool> drawn;
    int draws = 0;
    // Both handlers capture locals by reference, so frames may run with them registered only while
    // this test body is live.
    Engine::Phases().Add(FramePhase::Simulation, "probe", 0,
                         [&](const FrameStep&) { drawn.push_back(Engine::StepDraws()); });
    Engine::Phases().Add(FramePhase::Draw, "count", 0, [&](const FrameStep&) { ++draws; });
    RunLimits limits;
    limits.maxFrames = 7;
    limits.drawEvery = 3;
    Engine::Run(backend, limits);
    // Steps counted from 0 draw when the count divides by 3: of the seven steps 0 to 6 these are
    // 0, 3 and 6, hence three draws.
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, true, false, false, true}));
    EXPECT_EQ(draws, 3);
    EXPECT_TRUE(Engine::StepDraws());  // outside a step
}

TEST_F(SceneRuntimeTest, DestructionIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<LifecycleRecorder>("c");
    test::StepFrames(backend, 1);
    g_calls.clear();

    GameObject::Destroy(parent);
    GameObject::Destroy(parent);  // twice is harmless
    // Destroy only marks the objects: parent and child still count and no hook has fired. Code
    // later in the same frame may therefore still hold references to them.
    EXPECT_EQ(World::Current().ObjectCount(), 2u);
    EXPECT_TRUE(g_calls.empty());

    test::StepFrames(backend, 1);
    // No Update or LateUpdate comes before the two hooks, so a marked object is already left out
    // of the frame that removes it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(World::Current().ObjectCount(), 0u);
}

TEST_F(SceneRuntimeTest, FindsComponentsOnObjectAndChildrenAndByPath) {
    GameObject& root = GameObject::Create("Root");
    GameObject& panel = GameObject::Create("Panel", &root.transform());
    GameObject& button = GameObject::Create("Button", &panel.transform());
    LifecycleRecorder& r = button.AddComponent<LifecycleRecorder>("r");

    EXPECT_EQ(root.GetComponentInChildren<LifecycleRecorder>(), &r);
    // A path starts below the object searched from, so "Root" is not part of it. A missing name or
    // an empty path gives null.
    EXPECT_EQ(root.Find("Panel/Button"), &button);
    EXPECT_EQ(root.Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    EXPECT_EQ(World::FindObjectOfType<LifecycleRecorder>(), &r);

    // The button's own switch stays on; it is hidden by its inactive parent. Searches skip such
    // objects unless the argument true asks for them.
    panel.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<LifecycleRecorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<LifecycleRecorder>(true), &r);
    EXPECT_EQ(World::FindObjectOfType<LifecycleRecorder>(), nullptr);
}

TEST_F(SceneRuntimeTest, WorldTransformsFollowTheHierarchy) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().localPosition = {10, 0, 0};
    // A quarter turn about +y takes +z to +x. The child's (0, 0, 1) is scaled to (0, 0, 2), turned
    // to (2, 0, 0) and moved by 10, which gives x = 12 and z = 0.
    parent.transform().localRotation = glm::angleAxis(glm::radians(90.0f), float3(0, 1, 0));
    parent.transform().localScale = {2, 2, 2};
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().localPosition = {0, 0, 1};

    const float3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);

    // Re-parenting keeps the world position.
    child.transform().SetParent(nullptr);
    // Without a parent, local and world position are the same, so the kept world x shows up
    // directly in localPosition.
    EXPECT_NEAR(child.transform().localPosition.x, 12, 1e-5);
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4);

    // A cycle is refused.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

// The matrix is written out rather than multiplied: it must be the product's very values.
TEST_F(SceneRuntimeTest, LocalToWorldIsTranslateTimesRotateTimesScale) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    const struct {
        float3 position;
        quaternion rotation;
        float3 scale;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{12.5f, -3, 7}, glm::angleAxis(0.7f, glm::normalize(float3(1, 2, 3))), {2, 0.5f, -1}},
        {{-1e4f, 5e3f, 0.25f}, glm::angleAxis(-2.9f, float3(0, 1, 0)), {1e-3f, 40, 3}},
    };
    // Parent and child get the same local values, so the child's world matrix must be the local
    // matrix times itself. The comparisons are exact: a change in the order of the floating-point
    // operations can fail them.
    for (const auto& c : cases) {
        for (Transform* t : {&parent.transform(), &child.transform()}) {
            t->localPosition = c.position;
            t->localRotation = c.rotation;
            t->localScale = c.scale;
        }
        const float4x4 local = glm::translate(float4x4(1.0f), c.position) * glm::mat4_cast(c.rotation) *
                               glm::scale(float4x4(1.0f), c.scale);
        EXPECT_EQ(parent.transform().LocalToWorld(), local);
        EXPECT_EQ(child.transform().LocalToWorld(), local * local);
    }
}

TEST_F(SceneRuntimeTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    protected:
        void Update() override {
            // Guards against a new object in every frame; the second frame must log the hooks of
            // one recorder only.
            if (!spawned) {
                spawned = true;
                GameObject::Create("new").AddComponent<LifecycleRecorder>("n");
            }
        }
        bool spawned = false;
    };
    GameObject::Create("s").AddComponent<Spawner>();
    test::StepFrames(backend, 1);
    // Made during the frame: awake at once, but no Start, Update or LateUpdate before the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"n:Awake", "n:OnEnable"}));
    g_calls.clear();
    test::StepFrames(backend, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"n:Start", "n:Update", "n:LateUpdate"}));
}

TEST_F(SceneRuntimeTest, LoadingASceneReplacesThePreviousOneButKeepsSurvivors) {
    SceneManager::Register("one", [] { GameObject::Create("fromOne"); });
    SceneManager::Register("two", [] { GameObject::Create("fromTwo"); });
    SceneManager::LoadScene("one");
    GameObject& keeper = GameObject::Create("keeper");
    // Without this mark the keeper would go the way of "fromOne" when the next scene loads.
    keeper.SetDontDestroyOnLoad();

    auto op = SceneManager::LoadSceneAsync("two");
    EXPECT_FALSE(op->isDone());
    test::StepFrames(backend, 1);
    EXPECT_TRUE(op->isDone());
    std::vector<std::string> names;
    for (GameObject* o : World::Current().Roots()) names.push_back(o->name());
    // The survivor comes first because it was already a root when scene "two" created its own
    // object.
    EXPECT_EQ(names, (std::vector<std::string>{"keeper", "fromTwo"}));
    EXPECT_EQ(SceneManager::ActiveScene(), "two");

    // An unregistered name still returns an operation, but it does not finish, so code that waits
    // on isDone() alone would keep waiting.
    auto unknown = SceneManager::LoadSceneAsync("nowhere");
    test::StepFrames(backend, 3);
    EXPECT_FALSE(unknown->isDone());
}

}  // namespace
}  // namespace shoal
