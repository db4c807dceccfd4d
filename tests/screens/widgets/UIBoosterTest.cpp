/*
 * Exercises the timed booster widget: Start shows the ring and sets the camera flag at once, an ad
 * then decides whether the effects and icon come on, and the end of the ring puts everything back.
 * The effects live in static values of the hunters, the sprite renderer, the flock and the
 * options, so tests compare a snapshot of all of them with the normal state. Other ways to end a
 * booster are tried too: Deactivate, the level's end, the level reset and destroying the widget.
 */
#include "screens/widgets/UIBooster.h"

#include <gtest/gtest.h>

#include "actors/Hunter.h"
#include "flock/BoidSystem.h"
#include "flow/GameBase.h"
#include "game/GameCore.h"
#include "game/GameHooks.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "progression/GameOptions.h"
#include "render/SpriteSheetRenderer.h"
#include "screens/widgets/WidgetFixture.h"

namespace shoal {
namespace {

// What every booster effect touches, read at once.
struct Effects {
    float hunterTime;
    bool ignoreSize;
    float spriteTime;
    float spriteScale;
    float flockTime;
    bool allGold;

    static Effects Now() {
        // Aggregate initialisation goes by position, so these must stay in the order the fields
        // are declared. The tables of expected effects below rely on the same order.
        return {Hunter::TimeScale,          Hunter::IgnorePlayerSize, SpriteSheetRenderer::TimeScale,
                SpriteSheetRenderer::Scale, BoidSystem::TimeScale,    GameOptions::LevelAllFishIsGold};
    }
    // Floats are compared exactly, which works because boosters assign fixed values and a reset
    // assigns 1, with no arithmetic in between.
    bool operator==(const Effects&) const = default;
};

constexpr Effects kNormal{1, false, 1, 1, 1, false};

// The booster pointer is null until Build runs, and the widget belongs to the scene, so the
// pointer must not be used after its object is destroyed.
class UIBoosterTest : public test::WidgetFixture {
protected:
    void Build() {
        booster = &UIBooster::Build(*hud);
        ui->Step(1);  // with no time on it, it hides itself
    }
    bool Shown() const { return booster->gameObject().activeSelf(); }
    bool IconShown(const char* name) const { return ui->Visible(std::string("UI/Booster/") + name); }

    UIBooster* booster = nullptr;
};

TEST_F(UIBoosterTest, HiddenUntilABoosterStarts) {
    Build();
    EXPECT_EQ(UIBooster::Instance(), booster);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Effects::Now(), kNormal);
}

TEST_F(UIBoosterTest, EachBoosterItsEffectAndIcon) {
    struct Case {
        int type;
        const char* icon;
        Effects effects;
        GameBoosterType kind;
    };
    // Gold slows only the hunters and turns the fish gold; fat also slows the sprites, doubles
    // their size and ignores the player's size; stop slows hunters, sprites and flock alike to
    // 0.05.
    const Case cases[] = {
        {UIBooster::kGold, "BoosterCoins", {0.1f, false, 1, 1, 1, true}, GameBoosterType::Coins},
        {UIBooster::kFat, "BoosterFat", {0.1f, true, 0.2f, 2, 1, false}, GameBoosterType::Fat},
        {UIBooster::kStop, "BoosterStop", {0.05f, false, 0.05f, 1, 0.05f, false}, GameBoosterType::Stop},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        UIBooster::Start(c.type, 20);
        // The camera flag is set by Start itself, before the ad has answered.
        EXPECT_TRUE(host.cameraBooster);
        ui->Step(2);  // the ad's result arrives
        EXPECT_EQ(ads->opened.back(), "gift_mfzs");
        EXPECT_EQ(Effects::Now(), c.effects);
        EXPECT_EQ(booster->type(), c.kind);
        EXPECT_TRUE(IconShown(c.icon));
        booster->Deactivate();
        // Each pass must end in the normal state, or its leftovers would break the exact
        // comparison of the next; a gold flag left on would fail the fat row.
        EXPECT_EQ(Effects::Now(), kNormal);
        EXPECT_FALSE(host.cameraBooster);
        EXPECT_FALSE(IconShown(c.icon));
    }
}

TEST_F(UIBoosterTest, TheRingRunsDownAndEverythingComesBack) {
    Build();
    GameOptions::LevelCoinsScale = 3;
    UIBooster::Start(UIBooster::kFat, 20);
    Seconds(10.5f);
    EXPECT_TRUE(Shown());
    // 10.5 of 20 seconds are gone, so 9.5 / 20 = 0.475 of the ring is left, and the label shows
    // those 9.5 seconds as 10.
    EXPECT_NEAR(booster->Progress->fillAmount(), 0.475f, 0.01f);
    EXPECT_EQ(ui->Text("UI/Booster/Time"), "10秒");
    EXPECT_EQ(SpriteSheetRenderer::Scale, 2);  // fish twice their size while it runs
    // 10.5 + 9.4 = 19.9 s, just before the end; the next 0.2 s crosses it.
    Seconds(9.4f);
    EXPECT_TRUE(Shown());
    Seconds(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Effects::Now(), kNormal);
    // The coin scale is not part of the snapshot, so it is checked by itself: the end of the ring
    // sets it to 1 even though the test raised it by hand.
    EXPECT_EQ(GameOptions::LevelCoinsScale, 1);
    EXPECT_FALSE(host.cameraBooster);
}

TEST_F(UIBoosterTest, ADeclinedAdStillRunsTheRingButNoEffect) {
    Build();
    // Queued before Start, so the ad it opens takes this result. Effects and icon depend on the
    // result; ring and camera do not.
    ads->results.push_back(AdResult::Failed);
    UIBooster::Start(UIBooster::kStop, 20);
    ui->Step(2);
    EXPECT_EQ(Effects::Now(), kNormal);
    EXPECT_FALSE(IconShown("BoosterStop"));
    EXPECT_TRUE(host.cameraBooster);
    Seconds(19.9f);
    EXPECT_TRUE(Shown());
    Seconds(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(host.cameraBooster);
}

TEST_F(UIBoosterTest, NoAdAtAllIsNoEffect) {
    Build();
    // Differs from a failed ad in that none is available to open, yet the ring runs here as well.
    ads->ready = false;
    UIBooster::Start(UIBooster::kGold, 20);
    ui->Step(2);
    EXPECT_EQ(Effects::Now(), kNormal);
    EXPECT_TRUE(Shown());
}

TEST_F(UIBoosterTest, TheLevelEndAndTheDriversResetEndIt) {
    Build();
    UIBooster::Start(UIBooster::kFat, 20);
    ui->Step(2);
    GameCore::OnLevelEnd.Raise();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Effects::Now(), kNormal);

    // The driver's reset of the level's values reaches the boosters through its hook.
    InstallBoosterHooks();
    UIBooster::Start(UIBooster::kStop, 20);
    ui->Step(2);
    // Makes sure the effects are really on, as the check after the reset would otherwise pass with
    // nothing undone.
    ASSERT_NE(Effects::Now(), kNormal);
    GameOptions::LevelCoinsScale = 2;
    GameBase::ResetGameValues();
    EXPECT_EQ(Effects::Now(), kNormal);
    EXPECT_EQ(GameOptions::LevelCoinsScale, 1);
}

TEST_F(UIBoosterTest, ASecondBoosterRestartsTheRingAndAddsItsEffect) {
    Build();
    UIBooster::Start(UIBooster::kGold, 20);
    ui->Step(2);
    Seconds(5);
    // The new 8 seconds replace the roughly 15 still left and are not added to them. The icon
    // changes over, while the effects of both boosters pile up.
    UIBooster::Start(UIBooster::kFat, 8);
    ui->Step(2);
    EXPECT_FALSE(IconShown("BoosterCoins"));
    EXPECT_TRUE(IconShown("BoosterFat"));
    EXPECT_TRUE(GameOptions::LevelAllFishIsGold);  // kept from the first until the reset
    EXPECT_TRUE(Hunter::IgnorePlayerSize);
    // Past the second booster's 8 seconds but well short of the first one's end, so the ring must
    // have been restarted. One reset clears the effects of both.
    Seconds(8.1f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Effects::Now(), kNormal);
}

TEST_F(UIBoosterTest, RefusalsAndAbsence) {
    UIBooster::Start(UIBooster::kFat, 20);  // no widget: nothing
    EXPECT_FALSE(host.cameraBooster);
    Build();
    // A negative type is refused outright: the call returns false and the ring stays hidden.
    EXPECT_FALSE(booster->Activate(-1, 20));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(booster->Activate(7, 5));  // an unknown kind runs the ring alone
    ui->Step(2);
    EXPECT_TRUE(ads->opened.empty());
    EXPECT_TRUE(Shown());
    GameObject::Destroy(booster->gameObject());
    ui->Step(1);
    // Destroying the widget clears the shared instance, so a later Start finds none instead of a
    // dead pointer.
    EXPECT_EQ(UIBooster::Instance(), nullptr);
}

TEST_F(UIBoosterTest, AnAdAnsweringAfterTheWidgetWentDoesNothing) {
    Build();
    UIBooster::Start(UIBooster::kFat, 20);
    // Destroyed while the ad is still open. The effects are global, so an answer applied now would
    // leave them on with no ring to end them.
    GameObject::Destroy(booster->gameObject());
    ui->Step(3);
    EXPECT_EQ(Effects::Now(), kNormal);
}

}  // namespace
}  // namespace shoal
