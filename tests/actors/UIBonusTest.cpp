/*
 * Checks the label that a UIBonus shows on the UI over a world point: where it lands, how it grows
 * and fades, and that it goes together with its object. A camera 120 units up gives the
 * projection, and the harness steps frames and finds labels by path.
 */
#include "actors/UIBonus.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/Camera.h"
#include "support/GameTestSupport.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

class UIBonusTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        ui.emplace();
        GameObject& eye = GameObject::Create("Main Camera");
        eye.transform().localPosition = float3(0, 120, 0);
        eye.AddComponent<Camera>();
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the UI harness still exists;
        // the optional makes that order possible.
        World::Reset();
        ui.reset();
        test::ResetGame();
    }
    std::optional<UiTestHarness> ui;
};

TEST_F(UIBonusTest, ALabelOverItsPointGrowsFadesAndGoes) {
    GameObject& effect = GameObject::Create("fx_bonus");
    UIBonus& bonus = effect.AddComponent<UIBonus>();
    bonus.SetText("+50");
    ui->Step(2);
    ASSERT_NE(bonus.label(), nullptr);
    EXPECT_EQ(ui->Text("BonusLabel/Label"), "+50");
    // Straight under the camera: the middle of the screen.
    const UiRect r = ui->ScreenRect("BonusLabel/Label");
    EXPECT_NEAR(r.center().x, 640, 2);
    EXPECT_NEAR(r.center().y, 360, 2);

    // Counted in steps, the label is opaque at 120, below half at 165 and gone by 185.
    ui->Step(118);
    EXPECT_GT(effect.transform().localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(ui->Opacity("BonusLabel/Label"), 1.0f);
    ui->Step(45);
    EXPECT_LT(ui->Opacity("BonusLabel/Label"), 0.5f);  // fading in its last second
    ui->Step(20);
    EXPECT_EQ(ui->Find("fx_bonus"), nullptr);
    EXPECT_EQ(ui->Find("BonusLabel"), nullptr);
}

TEST_F(UIBonusTest, ALabelOffToTheSideSitsThereAndTakesLateText) {
    GameObject& effect = GameObject::Create("fx_bonus");
    effect.transform().localPosition = float3(30, 0, 0);
    UIBonus& bonus = effect.AddComponent<UIBonus>();
    ui->Step(1);
    bonus.SetText("+100");
    ui->Step(1);
    EXPECT_EQ(ui->Text("BonusLabel/Label"), "+100");
    // The screen's middle is at 640, so 30 units along x must show as a clear shift to the right.
    EXPECT_GT(ui->ScreenRect("BonusLabel/Label").center().x, 700);
}

}  // namespace
}  // namespace shoal
