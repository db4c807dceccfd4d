/*
 * Follows a burst of coins from the middle of the screen to the wallet counter. Spawn makes the
 * coins, OnCoinsTrack fires when they arrive and OnComplete when the wallet has had time to react.
 * The fixture notes the frame number of both events, so the tests can check timing as well as
 * counts. The wallet's own coin icon is hidden during the flight and back at the end.
 */
#include "screens/widgets/UICoinCollection.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progression/GameOptions.h"
#include "screens/widgets/Coins.h"
#include "screens/widgets/WidgetFixture.h"

namespace shoal {
namespace {

class UICoinCollectionTest : public test::WidgetFixture {
protected:
    // The wallet in the top corner and the flight from the middle of the screen.
    void Build() {
        wallet = &Coins::Build(*hud, CoinType::Coins);
        wallet->transform().parent()->gameObject().transform().localPosition = float3(300, 700, 0);
        flight = &UICoinCollection::Build(*hud, wallet);
        // The handlers store the current frame number, so the vectors tell both how often and when
        // each event fired.
        flight->OnCoinsTrack.Subscribe([this] { tracks.push_back(frame); });
        flight->OnComplete.Subscribe([this] { completes.push_back(frame); });
        ui->Step(2);  // laid out once, so the target's place is known
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so an event raised during the first step is recorded as
            // frame 1. The two frames stepped in Build are not counted.
            ++frame;
            ui->Step(1);
        }
    }
    // Flying coins are children of the flight, so the child count is the number still in the air.
    int FlyingCoins() const { return flight->transform().childCount(); }

    Coins* wallet = nullptr;
    UICoinCollection* flight = nullptr;
    std::vector<int> tracks;
    std::vector<int> completes;
    int frame = 0;
};

TEST_F(UICoinCollectionTest, CountTenMakesTenToFifteenCoins) {
    Build();
    struct Case {
        int count;
        int least;
        int most;
    };
    // The range runs from the count to one and a half times it: 10 gives up to 15, 30 up to 45,
    // and 1 has a limit of 2.
    for (const Case c : {Case{10, 10, 15}, Case{30, 30, 45}, Case{1, 1, 2}}) {
        flight->Count = c.count;
        // Starts above any possible count, so the first spawn replaces it.
        int seenLeast = 1000;
        int seenMost = 0;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            Random::Seed(seed);
            flight->Spawn();
            seenLeast = std::min(seenLeast, flight->lastSpawned());
            seenMost = std::max(seenMost, flight->lastSpawned());
        }
        EXPECT_GE(seenLeast, c.least) << c.count;
        EXPECT_LE(seenMost, c.most) << c.count;
        if (c.count >= 10) {
            EXPECT_LT(seenLeast, seenMost) << c.count;  // the count does vary
        }
    }
}

TEST_F(UICoinCollectionTest, NoCountNoCoins) {
    Build();
    flight->Count = 0;
    flight->Spawn();
    EXPECT_EQ(flight->lastSpawned(), 0);
    EXPECT_EQ(FlyingCoins(), 0);
    // Two seconds is longer than a whole flight, so an event from an empty spawn would have shown
    // up by now.
    StepFrames(120);
    EXPECT_TRUE(tracks.empty());
}

TEST_F(UICoinCollectionTest, CoinsArriveTogetherThenTheWalletCountsUp) {
    GameOptions::SetCoins(500);
    Build();
    Random::Seed(7);
    // Stands in for the game's payout: the arrival itself raises the stored coins from 500 to 510,
    // which the wallet then counts up to.
    flight->OnCoinsTrack.Subscribe([] { GameOptions::SetCoins(GameOptions::Coins() + 10); });
    flight->Spawn();
    const int made = flight->lastSpawned();
    ASSERT_GE(made, 10);
    EXPECT_EQ(FlyingCoins(), made);

    StepFrames(12);  // the burst: the coin icon goes once the first coin is full size
    EXPECT_TRUE(wallet->icon()->activeSelf());
    StepFrames(10);
    EXPECT_FALSE(wallet->icon()->activeSelf());

    // 12 + 10 + 98 = 120 frames in all, which takes in both events: arrival near frame 54 (0.9 s
    // at 60 frames a second) and the end 48 frames later, near 102.
    StepFrames(98);
    // 0.9 s after the spawn, once; the wallet counts up with a shake; 0.8 s later the end.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_NEAR(tracks[0], 54, 2);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_TRUE(wallet->busy() || wallet->shownValue() == 510);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_NEAR(completes[0] - tracks[0], 48, 2);
    EXPECT_TRUE(wallet->icon()->activeSelf());
    EXPECT_EQ(wallet->icon()->transform().localScale, float3(1));
    // Leaves the wallet's count-up time to finish before its final number is read.
    StepFrames(30);
    EXPECT_EQ(wallet->shownValue(), 510);
}

TEST_F(UICoinCollectionTest, CoinsEndAtTheWallet) {
    Build();
    flight->Spawn();
    // Four frames short of the arrival at about 54; later the coins would be gone and there would
    // be nothing to measure.
    StepFrames(50);  // near the end of the flight, before the coins are gone
    ASSERT_GT(FlyingCoins(), 0);
    const UiRect target = ui->ScreenRect("UI/CoinCounter/Coin");
    for (Transform* coin : flight->transform().children()) {
        const UiRect r = coin->gameObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.center().x, target.center().x, 12);
        EXPECT_NEAR(r.center().y, target.center().y, 12);
    }
}

TEST_F(UICoinCollectionTest, TwoSpawnsAreTwoFlights) {
    Build();
    flight->Spawn();
    StepFrames(10);
    flight->Spawn();
    // The second flight starts at frame 10 and ends near 112, so 170 frames cover both. Each spawn
    // reports its own arrival and end, even though the two overlap.
    StepFrames(160);
    EXPECT_EQ(tracks.size(), 2u);
    EXPECT_EQ(completes.size(), 2u);
}

}  // namespace
}  // namespace shoal
