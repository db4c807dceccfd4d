// The small HUD widgets: the health bar, the low-health glow, the elements that wait for a level,
// the theme-coloured image, the spinning one and the mask that covers the view.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameBase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "progression/GameColors.h"
#include "progression/GameOptions.h"
#include "screens/widgets/MaskAutoSize.h"
#include "screens/widgets/UIColor.h"
#include "screens/widgets/UIEnergy.h"
#include "screens/widgets/UIHealth.h"
#include "screens/widgets/UIRotate.h"
#include "screens/widgets/UIShowAfter.h"
#include "screens/widgets/WidgetFixture.h"

namespace shoal {
namespace {

// Adds a player whose health the tests set directly, since the health widgets read it from there.
class HudWidgetsTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        GameBase::Init();
        player = &GameObject::Create("Player").AddComponent<PlayerTargetBehaviour>();
        player->SetEnabled(false);  // only its health is read here
    }
    // Sets maximum and current health together, so the ratio holds whatever the previous call
    // left: 0.25 gives 50 of 200.
    void SetHealth(float ratio) {
        player->HealthMax = 200;
        player->Health = 200 * ratio;
    }
    PlayerTargetBehaviour* player = nullptr;
};

// Goes through full, half and full health again, so both the start and the end of the pulse are
// covered.
TEST_F(HudWidgetsTest, TheGlowFollowsHealthAndPulses) {
    UIEnergy& energy = UIEnergy::Build(*hud);
    ASSERT_NE(energy.EnergyTips, nullptr);
    GameObject& glow = energy.EnergyTips->gameObject();
    SetHealth(1);
    ui->Step(1);
    EXPECT_FALSE(glow.activeSelf());

    SetHealth(0.5f);
    ui->Step(1);
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_NEAR(energy.EnergyTips->color.a, 0.5f, 1e-4f);
    EXPECT_GT(energy.EnergyTips->color.r, 0.9f);  // the warning red is kept
    EXPECT_TRUE(energy.pulsing());
    Seconds(1);
    // The pulse is a scale tween on the glow, seen here as growth beyond its normal size.
    EXPECT_GT(glow.transform().localScale.x, 1.05f);

    SetHealth(1);
    ui->Step(1);
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_FALSE(energy.pulsing());
    // Ending the pulse must both stop the tween and restore the scale. A tween left running would
    // keep changing the hidden glow, and a scale left over would make the next pulse start from
    // the wrong size.
    EXPECT_EQ(glow.transform().localScale, float3(1));
    EXPECT_FALSE(Tweens::IsTweening(&glow.transform()));
}

TEST_F(HudWidgetsTest, TheHealthBarEasesTowardsTheHealthLost) {
    GameOptions::SetMission(4);
    UIHealth& bar = UIHealth::Build(*hud);
    bar.Reset();
    // With 4 stored, the next-level label reads 6, two above the stored number.
    EXPECT_EQ(ui->Text("UI/HealthBar/Level/LevelNext"), "6");
    SetHealth(1);
    ui->Step(1);
    // The marker sits at 120 - 240 * progress, and progress is the share of health lost: none lost
    // gives 120, three quarters lost gives -60.
    EXPECT_FLOAT_EQ(bar.Progress->transform().localPosition.x, 120);

    SetHealth(0.25f);
    ui->Step(1);
    // The fill jumps to the health left at once; only progress and its marker ease.
    EXPECT_FLOAT_EQ(bar.Power->fillAmount(), 0.25f);
    // Each frame covers 3/60 of the remaining gap, so the first step from 0 towards 0.75 is
    // 0.0375.
    EXPECT_NEAR(bar.progress(), 0.75f * 3 / 60, 1e-4f);  // one frame's step of the ease
    Seconds(3);
    // About 180 more frames each leave 95% of the gap, which shrinks it to under 0.0001, well
    // inside the tolerance.
    EXPECT_NEAR(bar.progress(), 0.75f, 0.01f);
    EXPECT_NEAR(bar.Progress->transform().localPosition.x, 120 - 240 * 0.75f, 2);
    bar.Reset();
    // Reset drops the progress to 0 at once, without easing back.
    EXPECT_EQ(bar.progress(), 0);
}

TEST_F(HudWidgetsTest, AnElementWaitsForItsLevelThenFadesIn) {
    struct Case {
        int mission;
        int level;
        bool waits;
    };
    // Pairs on both sides of the limit: an element set to 8 still waits at level 8 and is free at
    // 9.
    for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{8, 8, true}, Case{8, 9, false}}) {
        SCOPED_TRACE(fmt::format("after {} at level {}", c.mission, c.level));
        // The level is stored before the component is added, so it finds the right one on its
        // first frame.
        GameOptions::SetMission(c.level);
        GameObject& badge = UiBuilder::CreateImage("Badge", *hud, UiAnchors::Center({50, 50})).gameObject();
        UIShowAfter& after = badge.AddComponent<UIShowAfter>(c.mission);
        ui->Step(1);
        EXPECT_EQ(after.waiting(), c.waits);
        const Panel* group = badge.GetComponent<Panel>();
        // The panel exists only on an element that has to wait; one that is free from the start
        // gets none, hence the null check before group is used.
        EXPECT_EQ(group != nullptr, c.waits);
        if (c.waits) {
            EXPECT_EQ(group->alpha, 0);
            EXPECT_FALSE(group->interactable);
            EXPECT_FALSE(group->blocksRaycasts);
            ui->Step(10);
            EXPECT_EQ(group->alpha, 0);  // still waiting on the same level
            // One above the element's own number is the first level that releases it; the fade
            // then takes up to about a second.
            GameOptions::SetMission(c.mission + 1);
            Seconds(1.1f);
            EXPECT_FALSE(after.waiting());
            EXPECT_FLOAT_EQ(group->alpha, 1);
            EXPECT_TRUE(group->interactable && group->blocksRaycasts);
        }
        GameObject::Destroy(badge);
        // The extra frame lets the destroyed badge go before the next case builds another of the
        // same name.
        ui->Step(1);
    }
}

TEST_F(HudWidgetsTest, DecorationsColourSpinAndCover) {
    Image& tint = UiBuilder::CreateImage("Tint", *hud, UiAnchors::Center({50, 50}));
    tint.gameObject().AddComponent<UIColor>();
    const Color& sea = GameColors::Background();
    // Only the colour comes from the theme; the alpha is the widget's own 0.6.
    EXPECT_EQ(tint.color, Color(sea.r, sea.g, sea.b, 0.6f));

    GameObject& spinner = GameObject::Create("Spinner");
    spinner.AddComponent<UIRotate>(90.0f);
    Seconds(1);
    const float3 euler = glm::degrees(glm::eulerAngles(spinner.transform().localRotation));
    // 90 degrees a second for one second. The turn is about z alone, so the Euler angle reads back
    // directly.
    EXPECT_NEAR(euler.z, 90, 0.5f);

    RectTransform& mask = UiBuilder::CreateElement("Mask", *hud, UiAnchors::Center({10, 10}));
    mask.gameObject().AddComponent<MaskAutoSize>();
    ui->Step(2);
    const UiRect r = ui->ScreenRect("UI/Mask");
    EXPECT_EQ(r.min, float2(0, 0));
    // The mask was built 10 by 10 and now spans the whole 1280 by 720 view.
    EXPECT_EQ(r.max, float2(1280, 720));
}

}  // namespace
}  // namespace shoal
