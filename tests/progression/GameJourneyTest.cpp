#include "progression/GameJourney.h"

#include <gtest/gtest.h>

#include "platform/prefs/PlayerPrefs.h"
#include "progression/GameOptions.h"
#include "progression/PrefKeys.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

class GameJourneyTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        GameOptions::Init();
    }
    void TearDown() override {
        PrefsFixture::TearDown();
        test::ResetGame();
    }
};

TEST_F(GameJourneyTest, EachLevelStartIsKeptOnceInOrderAndStoredAtOnce) {
    GameJourney::RecordLevelStart();  // the first start, off south-west Africa
    GameJourney::RecordLevelStart();  // a retry at the same place
    GameOptions::SetLatitude(-25);
    GameOptions::SetLongitude(195.5f);  // past the date line, kept as the map has it
    GameJourney::RecordLevelStart();
    EXPECT_EQ(GameJourney::Places(), (std::vector<float2>{{-20, 10}, {-25, 195.5f}}));
    EXPECT_EQ(prefs.GetString(PrefKeys::Journey), "-20,10;-25,195.5");
}

TEST_F(GameJourneyTest, TheOldestPlacesFallOffBeyondTheLimit) {
    for (size_t i = 0; i < GameJourney::kMaxPlaces + 5; ++i) GameJourney::Record(0, static_cast<float>(i));
    const std::vector<float2> places = GameJourney::Places();
    ASSERT_EQ(places.size(), GameJourney::kMaxPlaces);
    EXPECT_EQ(places.front(), float2(0, 5));
    EXPECT_EQ(places.back(), float2(0, static_cast<float>(GameJourney::kMaxPlaces + 4)));
}

TEST_F(GameJourneyTest, AStoredTextThatDoesNotReadLosesOnlyItsBadPlacesWithOneLine) {
    prefs.SetString(PrefKeys::Journey, "-20,10;banana;;95,10;1e9,2;-25,x;-30,15,7;nan,3;-30,20");
    test::CapturedLog log;
    EXPECT_EQ(GameJourney::Places(), (std::vector<float2>{{-20, 10}, {-30, 20}}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("[journey]"), std::string::npos);
    // The next level start writes the good places back with the new one.
    GameJourney::Record(-35, 20);
    EXPECT_EQ(prefs.GetString(PrefKeys::Journey), "-20,10;-30,20;-35,20");
    GameJourney::Record(120, 0);  // off the globe: nothing
    EXPECT_EQ(GameJourney::Places().size(), 3u);
}

}  // namespace
}  // namespace shoal
