/*
 * Drives the level strip, the level bar and the level-gated decorations in a headless UI, by
 * setting the mission index in GameOptions and then stepping frames. The index counts from zero
 * while the labels count from one. A change of level reaches the strip through the level-end event
 * and the decoration through its listener, so the tests move the index before they signal it.
 */
#include "screens/missions/UILevels.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "render/SpriteRenderer.h"
#include "screens/missions/MissionFixture.h"
#include "screens/missions/MissionStyle.h"
#include "screens/missions/ShowAfterLevel.h"
#include "screens/missions/UILevel.h"

namespace shoal {
namespace {

using UILevelsTest = test::MissionFixture;

TEST_F(UILevelsTest, TheStripShowsTheBlockOfTenWithTheCurrentStepTheCreatureAndTheBoss) {
    GameOptions::SetMission(13);  // step 3 of the block that unlocks the turtle
    UILevels& strip = UILevels::Build(*screen.root());
    ui->Step(2);
    const MissionStyle& style = MissionStyle::Get();
    ASSERT_EQ(strip.levels().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const UILevelsBar& step = *strip.levels()[static_cast<size_t>(i)];
        EXPECT_EQ(step.gameObject().name(), fmt::format("bar_{}", i));
        // Index 13 lies in the block 10 to 19, so bar i stands for index 10 + i: bars 0 to 2 are
        // finished, bar 3 is current, and bars 4 to 9 are fresh.
        const Color expected = i < 3 ? style.finished : i == 3 ? style.current : style.fresh;
        EXPECT_EQ(step.Bar->color, expected) << i;
        EXPECT_EQ(Tweens::IsTweening(&step.transform()), i == 3) << i;
        EXPECT_EQ(step.BossIcon->gameObject().activeSelf(), i == 5 || i == 9) << i;
    }
    EXPECT_EQ(strip.levels()[5]->BossIcon->spriteName(), style.Icon("turtle").sprite);
    EXPECT_EQ(strip.levels()[9]->BossIcon->spriteName(), style.Icon("boss").sprite);

    GameOptions::SetMission(14);
    // The strip repaints from the index already stored: 14 turns bar 3 finished and moves the
    // tween to bar 4. The count is checked again because a rebuild that appended bars would leave
    // twenty.
    GameCore::OnLevelEnd.Raise();
    ui->Step(1);
    EXPECT_EQ(strip.levels().size(), 10u);
    EXPECT_EQ(strip.levels()[3]->Bar->color, style.finished);
    EXPECT_TRUE(Tweens::IsTweening(&strip.levels()[4]->transform()));
}

TEST_F(UILevelsTest, TheLevelBarNamesThisLevelAndTheNext) {
    GameOptions::SetMission(6);
    UILevel& bar = UILevel::Build(*screen.root());
    ui->Step(1);
    EXPECT_EQ(bar.Level->text(), "7");
    EXPECT_EQ(bar.LevelNext->text(), "8");
    EXPECT_FLOAT_EQ(bar.progress(), 0.0f);
}

TEST_F(UILevelsTest, ADecorationWaitsForItsLevelAndFadesInAtALevelEnd) {
    GameObject& decoration = GameObject::Create("Decoration");
    GameObject& art = GameObject::Create("Art", &decoration.transform());
    SpriteRenderer& sprite = art.AddComponent<SpriteRenderer>();
    sprite.color = Color(0.5f, 0.6f, 0.7f, 1);
    ShowAfterLevel& show = decoration.AddComponent<ShowAfterLevel>();
    // The first frames run with index 1, below this threshold, so the object switches off and is
    // counted as waiting.
    show.Mission = 2;
    GameOptions::SetMission(1);
    ui->Step(2);
    EXPECT_FALSE(decoration.activeSelf());
    EXPECT_EQ(ShowAfterLevel::Waiting(), 1u);

    ShowAfterLevel::Listener().ShowAfterLevel();  // still level index 1
    EXPECT_FALSE(decoration.activeSelf());
    GameOptions::SetMission(2);
    ShowAfterLevel::Listener().ShowAfterLevel();
    EXPECT_TRUE(decoration.activeSelf());
    EXPECT_EQ(ShowAfterLevel::Waiting(), 0u);
    ui->StepUntilTweensDone(120);
    // The tint is not white, so a fade that ended on a default colour instead of the sprite's own
    // would fail here.
    EXPECT_EQ(sprite.color, Color(0.5f, 0.6f, 0.7f, 1));
}

}  // namespace
}  // namespace shoal
