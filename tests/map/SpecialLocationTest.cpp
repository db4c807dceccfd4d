#include <gtest/gtest.h>

#include "actors/PlayerTargetBehaviour.h"
#include "actors/Shark.h"
#include "game/GameCore.h"
#include "game/MissionWindow.h"
#include "map/Atlantis.h"
#include "map/GameSea.h"
#include "map/MapFixture.h"
#include "map/MapSpecialLocation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "progression/PrefKeys.h"

namespace shoal {
namespace {

// The mission window as the places see it: what they asked of it.
class FakeWindow final : public Component, public IMissionWindow {
public:
    // The list is static because the place makes the window itself and the test holds no pointer
    // to it. It outlives a test, so SetUp empties it.
    static inline std::vector<std::string> shown;
    std::string mission;
    float minimize = 0;
    void AutoMinimize(float seconds) override { minimize = seconds; }
    void SetMission(const std::string& kind) override { mission = kind; }
    void SetPosition(float, float) override {}
    void SetFade(float) override {}
    // The mission is noted at the moment of showing, so a place that showed the window before
    // naming its mission would leave an empty or outdated entry.
    void ShowWindow(float) override { shown.push_back(mission); }
    void HideWindow(float) override {}
};

class SpecialLocationTest : public test::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        FakeWindow::shown.clear();
        // This has to follow the base SetUp, which clears the templates.
        Template("Prefab/UI/Mission", [](GameObject& root) { root.AddComponent<FakeWindow>(); });
        GameCore::Pause = false;
    }

    // A shark far away; `ai`: a hunter.
    GameObject& Visitor(bool ai) {
        GameObject& object = GameObject::Create(ai ? "Hunter" : "Player");
        object.AddComponent<Rigidbody>();
        object.AddComponent<SphereCollider>(2.0f);
        object.AddComponent<Shark>().AI = ai;
        // The shark starts well outside the place's radius of 60, so that moving it to the origin
        // counts as entering.
        object.transform().SetPosition({1000, 0, 0});
        return object;
    }
    GameObject& Place(bool atlantis) {
        GameObject& place = GameObject::Create("Place");
        place.AddComponent<SphereCollider>(60.0f);
        if (atlantis) {
            // No mission is set here, unlike for the other kind: this component brings its own,
            // "atlantis".
            place.AddComponent<Atlantis>();
        } else {
            place.AddComponent<MapSpecialLocation>().Mission = "bermuda";
        }
        return place;
    }
    void Visit(GameObject& visitor) {
        visitor.transform().SetPosition({0, 0, 0});
        // Without frames between the two moves the shark would never be seen inside.
        Frames(2);
        visitor.transform().SetPosition({1000, 0, 0});
        Frames(2);
    }
    void Frames(int n) { test::StepFrames(backend, n); }

    HeadlessBackend backend;
};

TEST_F(SpecialLocationTest, APlaceOpensItsMissionOnceAndOnlyForThePlayer) {
    Place(false);
    GameObject& hunter = Visitor(true);
    GameObject& player = Visitor(false);
    Visit(hunter);
    // The hunter's visit and the visit during the pause must neither open the window nor use up
    // the place's single firing. The two visits after the pause then give one entry.
    GameCore::Pause = true;
    Visit(player);
    EXPECT_TRUE(FakeWindow::shown.empty());
    GameCore::Pause = false;
    Visit(player);
    Visit(player);
    EXPECT_EQ(FakeWindow::shown, std::vector<std::string>{"bermuda"});
}

TEST_F(SpecialLocationTest, TheSunkenCityIsRecordedAsFound) {
    Place(true);
    GameObject& player = Visitor(false);
    EXPECT_FALSE(GameOptions::GetBool(PrefKeys::FoundAtlantis));
    Visit(player);
    Visit(player);
    EXPECT_EQ(FakeWindow::shown, std::vector<std::string>{"atlantis"});
    EXPECT_TRUE(GameOptions::GetBool(Atlantis::VALUE));
}

TEST_F(SpecialLocationTest, WithoutAMissionWindowThePlaceStillFiresOnce) {
    // This removes the window template that SetUp registered. The discovery has to be recorded
    // even though no window can be made.
    Resources::ClearTemplates();
    Place(true);
    Visit(Visitor(false));
    EXPECT_TRUE(GameOptions::GetBool(Atlantis::VALUE));
}

TEST_F(SpecialLocationTest, EnteringASeaNamesTheArea) {
    GameObject& object = GameObject::Create("Sea");
    object.transform().localPosition = {0, -120, 0};
    GameSea& sea = object.AddComponent<GameSea>();
    sea.Name = "北海";
    sea.NameEn = "North Sea";
    sea.Radius = 50;
    int raised = 0;
    GameSea::OnNewArea.Subscribe([&] { ++raised; });
    GameObject& sharkObject = GameObject::Create("Player");
    sharkObject.AddComponent<PlayerTargetBehaviour>();
    // Measured in the water plane the shark is 45 away, inside the radius of 50. With the sea
    // object's depth of 120 the distance would be about 128 and the area would not be entered.
    sharkObject.transform().SetPosition({45, 0, 0});  // within 50 of the water-plane centre, not of the object
    Frames(2);
    // Two frames have passed with the shark inside, yet the event came once: it marks the entry
    // and not the stay.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameSea::AreaName(), "北海");
    EXPECT_EQ(GameSea::AreaNameEn(), "North Sea");
}

}  // namespace
}  // namespace shoal
