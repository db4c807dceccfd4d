/*
 * Checks the coin and fish counters: each test changes a stored count, raises a game event and
 * reads the number on display. The event is what makes an active display look at the new value, so
 * the order is option first, event second. A wallet that already shows coins counts up over a
 * second with a shake, while other cases jump straight to the number.
 */
#include "screens/widgets/Coins.h"

#include <gtest/gtest.h>

#include "game/GameCore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "progression/GameOptions.h"
#include "screens/widgets/WidgetFixture.h"

namespace shoal {
namespace {

class CoinsTest : public test::WidgetFixture {};

TEST_F(CoinsTest, WalletRiseShakesAndCountsUpOverASecond) {
    GameOptions::SetCoins(500);
    Coins& wallet = Coins::Build(*hud, CoinType::Coins);
    ui->Step(2);
    ASSERT_EQ(wallet.shownText(), "500");

    GameOptions::SetCoins(800);
    GameCore::OnLevelEnd.Raise();
    EXPECT_TRUE(wallet.busy());
    EXPECT_TRUE(Tweens::IsTweening(&wallet.transform()));  // the shake
    // Half of the one-second run has passed, so the number must lie strictly between 500 and 800.
    Seconds(0.5f);
    EXPECT_GT(wallet.shownValue(), 500);
    EXPECT_LT(wallet.shownValue(), 800);
    // A further rise during the count-up waits for the next update.
    GameOptions::SetCoins(900);
    // Only the target moves to 900; the run in progress keeps its own end, so 1.1 s after its
    // start the display rests at 800.
    GameCore::OnLevelEnd.Raise();
    EXPECT_EQ(wallet.targetValue(), 900);
    Seconds(0.6f);
    EXPECT_FALSE(wallet.busy());
    EXPECT_EQ(wallet.shownText(), "800");
    EXPECT_EQ(wallet.transform().localPosition, float3(0));  // the shake returns to its place
    // This event starts the second run, from 800 to 900, and 1.1 s is enough to finish it.
    GameCore::OnLevelEnd.Raise();
    Seconds(1.1f);
    EXPECT_EQ(wallet.shownText(), "900");
}

TEST_F(CoinsTest, NumbersThatShowAtOnce) {
    // From an empty wallet, any level counter after its first update, a display that never animates.
    Coins& wallet = Coins::Build(*hud, CoinType::Coins);
    Coins& fish = Coins::Build(*hud, CoinType::Fishes);
    Coins& level = Coins::Build(*hud, CoinType::LevelCoins);
    Coins& still = Coins::Build(*hud, CoinType::Coins);
    still.NoAnimation = true;
    ui->Step(1);
    GameOptions::SetCoins(300);
    GameCore::OnLevelEnd.Raise();
    // Read with no frame stepped after the event: a rise from 0 is not animated.
    EXPECT_EQ(wallet.shownText(), "300");

    GameOptions::SetCoins(1200);
    GameOptions::LevelFishes = 42;
    GameOptions::LevelCoins = 12.5f;  // halves go to the even neighbour
    GameCore::OnFishEated.Raise();
    ui->Step(1);
    EXPECT_EQ(fish.shownText(), "42");
    EXPECT_EQ(level.shownText(), "12");
    EXPECT_EQ(still.shownText(), "1200");
    EXPECT_FALSE(fish.busy() || level.busy() || still.busy());
}

TEST_F(CoinsTest, ShortFormAndTheFishIcon) {
    GameOptions::SetCoins(12345);
    Coins& wallet = Coins::Build(*hud, CoinType::Coins, true);
    Coins& fish = Coins::Build(*hud, CoinType::Fishes);
    ui->Step(1);
    // The expected text comes from the options' own formatter, so this checks that the short form
    // is chosen, not how it is written.
    EXPECT_EQ(wallet.shownText(), GameOptions::CoinsShortText(12345));
    ASSERT_NE(fish.icon(), nullptr);
    EXPECT_EQ(fish.icon()->GetComponent<Image>()->spriteName(), "icon_fish");
    EXPECT_EQ(wallet.icon()->GetComponent<Image>()->spriteName(), "coin");
}

TEST_F(CoinsTest, ADisabledDisplayNoLongerListens) {
    GameOptions::LevelFishes = 1;
    Coins& fish = Coins::Build(*hud, CoinType::Fishes);
    ui->Step(1);
    fish.gameObject().SetActive(false);
    GameOptions::LevelFishes = 5;
    GameCore::OnFishEated.Raise();
    // The event was raised while the object was inactive, so the old number stays.
    EXPECT_EQ(fish.shownText(), "1");
    fish.gameObject().SetActive(true);  // and catches up when shown again
    // Activation alone rereads the count; no event and no frame are needed.
    EXPECT_EQ(fish.shownText(), "5");
}

}  // namespace
}  // namespace shoal
