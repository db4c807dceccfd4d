/*
 * Drives one ScreenController through tables of calls and checks, after each step, the returned
 * value, the current name and which panel objects are active. The fixture registers five panels,
 * each with a game object and a screen that adds its Show calls to one shared string. Run turns a
 * table row into a controller call, so a new sequence needs only a new row.
 */
#include "screens/ScreenController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "screens/IScreen.h"

namespace shoal {
namespace {

// Writes its name to a shared list each time it is shown.
class RecordingScreen final : public IScreen {
public:
    RecordingScreen(std::string name, std::string& shows) : _name(std::move(name)), _shows(shows) {}
    // The separator goes in only when the list already has an entry, so menu followed by shop
    // reads "menu shop" with no leading space.
    void Show() override { _shows += _shows.empty() ? _name : " " + _name; }

private:
    std::string _name;
    std::string& _shows;
};

struct Step {
    const char* op;  // "set", "push", "pop", "hide"
    const char* name;
    bool ok;
    const char* visible;  // the one panel shown afterwards ("" for none)
};

struct Scenario {
    const char* label;
    std::vector<Step> steps;
    const char* shows;  // the screens' Show calls, in order
};

class ScreenControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
        for (const char* name : kPanels) {
            screens.emplace_back(name, shows);
            objects.push_back(&GameObject::Create(name));
        }
        // Registration waits until the vectors are full: growing screens may move its elements,
        // and an address taken inside the first loop would then dangle.
        for (size_t i = 0; i < objects.size(); ++i) controller.Register(kPanels[i], *objects[i], &screens[i]);
    }
    void TearDown() override {
        // The capture holds this, so it has to go before the fixture is destroyed.
        Log::SetCapture({});
        World::Reset();
    }

    // Whatever is not set, push or pop counts as a hide, even a misspelt op. A hide reports true
    // whatever happens, so its row must expect true.
    bool Run(const Step& step) {
        const std::string op = step.op;
        if (op == "set") return controller.SetActive(step.name);
        if (op == "push") return controller.Push(step.name);
        if (op == "pop") return controller.Pop();
        controller.HideAll();
        return true;
    }

    static constexpr const char* kPanels[] = {"menu", "ingame", "shop", "quit", "ice"};
    std::string shows;
    std::vector<RecordingScreen> screens;
    std::vector<GameObject*> objects;
    ScreenController controller;
    std::vector<std::string> lines;
};

TEST_F(ScreenControllerTest, ExactlyOnePanelIsShownAfterEverySetPushAndPop) {
    const Scenario scenarios[] = {
        {"set switches panels",
         {{"set", "menu", true, "menu"}, {"set", "shop", true, "shop"}, {"set", "shop", true, "shop"}},
         "menu shop shop"},
        {"a modal panel returns to the one below",
         {{"set", "menu", true, "menu"},
          {"push", "quit", true, "quit"},
          {"pop", "", true, "menu"},
          {"pop", "", false, "menu"}},
         "menu quit menu"},
        {"modal over modal unwinds in order",
         {{"set", "ingame", true, "ingame"},
          {"push", "ice", true, "ice"},
          {"push", "quit", true, "quit"},
          {"pop", "", true, "ice"},
          {"pop", "", true, "ingame"}},
         "ingame ice quit ice ingame"},
        {"set forgets the open modal panels",
         {{"set", "menu", true, "menu"},
          {"push", "quit", true, "quit"},
          {"set", "shop", true, "shop"},
          {"pop", "", false, "shop"}},
         "menu quit shop"},
        {"pushing the panel shown now changes nothing",
         {{"set", "menu", true, "menu"}, {"push", "menu", true, "menu"}, {"pop", "", false, "menu"}},
         "menu"},
        {"an unknown name changes nothing",
         {{"set", "menu", true, "menu"}, {"set", "nosuch", false, "menu"}, {"push", "nosuch", false, "menu"}},
         "menu"},
        {"a modal panel over none closes to none",
         {{"hide", "", true, ""}, {"push", "quit", true, "quit"}, {"pop", "", true, ""}},
         "quit"},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        // The scenarios share one controller, so what the last one left showing is hidden and its
        // Show calls are dropped first.
        controller.HideAll();
        shows.clear();
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(std::string(step.op) + " " + step.name);
            EXPECT_EQ(Run(step), step.ok);
            EXPECT_EQ(controller.Current(), step.visible);
            for (size_t i = 0; i < objects.size(); ++i) {
                // An empty visible equals no panel name, so such a step demands that all five
                // objects are inactive.
                EXPECT_EQ(objects[i]->activeSelf(), std::string(kPanels[i]) == step.visible) << kPanels[i];
            }
        }
        // A refused call must add nothing: menu, push quit, pop, pop gives "menu quit menu", as
        // the second pop fails.
        EXPECT_EQ(shows, scenario.shows);
    }
    // Each unknown name was reported.
    EXPECT_EQ(lines, (std::vector<std::string>{"[screens] no panel \"nosuch\"", "[screens] no panel \"nosuch\""}));
}

TEST_F(ScreenControllerTest, ASecondRegistrationOfANameReplacesTheFirst) {
    GameObject& other = GameObject::Create("other menu");
    // SetUp has already registered menu with its own object and screen, so this is the second
    // entry under that name.
    controller.Register("menu", other);
    EXPECT_TRUE(controller.SetActive("menu"));
    EXPECT_TRUE(other.activeSelf());
    EXPECT_FALSE(objects[1]->activeSelf());
    EXPECT_EQ(shows, "");  // the new registration has no screen to tell
}

}  // namespace
}  // namespace shoal
