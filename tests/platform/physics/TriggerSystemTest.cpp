/*
 * Steps whole engine frames with sphere triggers in the scene and compares the enter, stay and
 * exit events they raise. A Recorder on each named sphere writes to one log, which Frame clears
 * before it steps, so afterwards the log holds that frame's events alone. Contacts change within a
 * frame when objects move or are destroyed, and at once when a collider or its object is switched
 * off. Engine state is global, so it is reset around each test. The grid test uses no recorders;
 * it compares contact counts with a direct check of every pair.
 */
#include "platform/physics/TriggerSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/EngineTestSupport.h"

namespace shoal {
namespace {

// Writes every contact it hears as "<event> <own name>-<other name>".
class Recorder final : public Component {
public:
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}

protected:
    void OnTriggerEnter(SphereCollider& o) override { Note("enter", o); }
    void OnTriggerStay(SphereCollider& o) override { Note("stay", o); }
    void OnTriggerExit(SphereCollider& o) override { Note("exit", o); }

private:
    // The hearer's own name comes first, so one contact between two recorded spheres gives two
    // lines, one from each side.
    void Note(const char* what, SphereCollider& o) {
        _log.push_back(std::string(what) + " " + gameObject().name() + "-" + o.gameObject().name());
    }
    // The log belongs to the fixture and is only referred to here, so it must outlive the
    // recorders; resetting the engine in TearDown comes before the fixture's members go.
    std::vector<std::string>& _log;
};

class TriggerSystemTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetEngine(); }
    void TearDown() override { test::ResetEngine(); }

    // The body flag matters because two triggers meet only if at least one of them has a
    // Rigidbody.
    GameObject& Sphere(const std::string& name, float3 at, float radius, bool body) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        if (body) o.AddComponent<Rigidbody>();
        o.AddComponent<SphereCollider>(radius);
        o.AddComponent<Recorder>(log);
        return o;
    }
    void Frame() {
        log.clear();
        test::StepFrames(backend, 1);
    }

    HeadlessBackend backend;
    std::vector<std::string> log;
};

TEST_F(TriggerSystemTest, EnterStayExitOnBothSidesInTheFrame) {
    GameObject& shark = Sphere("shark", {0, 0, 0}, 2, true);
    // The centres are 10 apart and the radii add up to 5, so the first frame must stay silent.
    Sphere("marker", {10, 0, 0}, 3, false);

    Frame();
    EXPECT_TRUE(log.empty());

    shark.transform().SetPosition({6, 0, 0});  // 4 apart, reach 5
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter shark-marker", "enter marker-shark"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"stay shark-marker", "stay marker-shark"}));

    // Now 16 apart: the contact ends with one exit on each side, and the frame after that is
    // silent.
    shark.transform().SetPosition({-6, 0, 0});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"exit shark-marker", "exit marker-shark"}));
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerSystemTest, TwoTriggersWithoutABodyNeverMeet) {
    // The spheres overlap deeply (1 apart, reach 10), so only the missing bodies keep them from
    // meeting.
    Sphere("a", {0, 0, 0}, 5, false);
    Sphere("b", {1, 0, 0}, 5, false);
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(TriggerSystem::Current().ContactCount(), 0u);
}

TEST_F(TriggerSystemTest, SwitchingOffOrDestroyingEndsContactsWithExit) {
    GameObject& shark = Sphere("shark", {0, 0, 0}, 2, true);
    GameObject& a = Sphere("a", {1, 0, 0}, 1, false);
    GameObject& b = Sphere("b", {-1, 0, 0}, 1, false);
    Frame();
    // The two contacts are shark-a and shark-b. a and b also touch, 2 apart with a reach of 2, but
    // neither has a body.
    ASSERT_EQ(TriggerSystem::Current().ContactCount(), 2u);

    // Disabling the collider: exit at once, before any frame.
    log.clear();
    a.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit shark-a", "exit a-shark"}));

    // Destroying the object: exit within the frame for the shark; the object on its way out hears
    // nothing more.
    GameObject::Destroy(b);
    Frame();
    // The contact with a had already ended above, so it does not show up again here.
    EXPECT_EQ(log, (std::vector<std::string>{"exit shark-b"}));

    // Deactivating the object with the body ends what is left.
    a.GetComponent<SphereCollider>()->SetEnabled(true);
    // A contact that was ended starts over with enter, not stay.
    Frame();
    ASSERT_EQ(log, (std::vector<std::string>{"enter shark-a", "enter a-shark"}));
    log.clear();
    shark.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a-shark"}));  // the shark's own components are off
    EXPECT_EQ(TriggerSystem::Current().ContactCount(), 0u);
}

// The grid finds exactly the pairs that testing every pair finds, wide triggers included, frame
// after frame as the triggers drift (and some jump far).
TEST_F(TriggerSystemTest, GridFindsTheSamePairsAsEveryPair) {
    // The fixed seed gives the same sequence of random numbers on each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-300, 300);
    std::uniform_real_distribution<float> size(0.5f, 12);
    std::uniform_real_distribution<float> drift(-3, 3);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 600; ++i) {
        // Every 50th trigger, 12 of the 600, is far wider than the rest, whose radii stay at 12 or
        // below.
        const float radius = i % 50 == 0 ? 150.0f : size(random);
        GameObject& o = GameObject::Create("s" + std::to_string(i));
        o.transform().SetPosition({place(random), 0, place(random)});
        // Every third object goes without a body, so the scene also holds pairs that overlap but
        // must not count.
        if (i % 3 != 0) o.AddComponent<Rigidbody>();
        o.AddComponent<SphereCollider>(radius);
        objects.push_back(&o);
    }
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        size_t expected = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            for (size_t j = i + 1; j < objects.size(); ++j) {
                const auto* a = objects[i]->GetComponent<SphereCollider>();
                const auto* b = objects[j]->GetComponent<SphereCollider>();
                if (!a->HasBody() && !b->HasBody()) continue;
                const float3 d = a->WorldCenter() - b->WorldCenter();
                const float reach = a->WorldRadius() + b->WorldRadius();
                // Comparing squares avoids a square root, and <= makes spheres that just touch
                // count as a contact.
                if (glm::dot(d, d) <= reach * reach) ++expected;
            }
        }
        // Guards against a scene so sparse that equal counts would prove little.
        EXPECT_GT(expected, 100u);
        EXPECT_EQ(TriggerSystem::Current().ContactCount(), expected) << "frame " << frame;
        // The limit is 600 * 600 / 4 = 90000, about half of the 179700 possible pairs, so testing
        // every pair would fail here.
        EXPECT_LT(TriggerSystem::Current().PairTests(), objects.size() * objects.size() / 4);
        for (size_t i = 0; i < objects.size(); ++i) {
            Transform& t = objects[i]->transform();
            // Seven objects (0, 97, up to 582) jump to a new random place; the others drift by at
            // most 3 along x and z.
            t.SetPosition(i % 97 == 0 ? float3(place(random), 0, place(random))
                                      : t.position() + float3(drift(random), 0, drift(random)));
        }
    }
}

// Same scene, same events, in the same order: the order follows when triggers were enabled.
TEST_F(TriggerSystemTest, EventsComeInTheOrderTheTriggersWereEnabled) {
    // The scene makes two separate pairs, c with b at z = 40 and a with d at z = 0. c was enabled
    // first, so its pair reports first, and within a pair the trigger enabled earlier hears first.
    Sphere("c", {0, 0, 40}, 2, true);
    Sphere("a", {0, 0, 0}, 2, true);
    Sphere("b", {1, 0, 40}, 2, false);
    Sphere("d", {1, 0, 0}, 2, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter c-b", "enter b-c", "enter a-d", "enter d-a"}));
}

}  // namespace
}  // namespace shoal
