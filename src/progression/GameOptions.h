#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "progression/OpenSysTime.h"

namespace shoal {

// Everything the game remembers between launches, mirrored to the preference store at every
// change, plus the per-level values that are never stored and the level questions derived from
// the mission number. A static service: its state is plain data that ResetForTests puts back.
class GameOptions {
public:
    // ---- Per-level values (never stored; GameBase resets most of them at level start) ----
    static inline bool Adventure = false;
    static inline bool StartGame = false;
    static inline bool ResetStartGame = false;
    static inline float CameraSize = 0.0f;
    static inline bool IsShowTip = false;
    static inline bool ShowSignPanel = false;
    static inline bool LevelAllFishIsGold = false;
    static inline bool LevelIsGold = false;
    static inline bool LevelRevived = false;
    static inline int LevelScore = 0;
    static inline int LevelSharks = 0;
    static inline int LevelHunters = 0;
    static inline int LevelFishes = 0;
    static inline float LevelCoins = 0.0f;
    static inline float LevelCoinsScale = 1.0f;
    static inline int LevelComboFishes = 0;
    static inline float LevelStart = 0.0f;
    static inline bool LevelBossEaten = false;
    static inline bool LevelKilledByHunter = false;

    // Progress added to NewUnlock per step of the new-skin widget.
    static inline int NewUnlockAdd = 15;

    // ---- Start-up ----
    // Loads every stored value, measures the time since the previous start and stores this one.
    static void Init();
    // The stored int (0 when missing) clamped to 0...limit, logged.
    static int GetInt(std::string_view name, int limit);
    static bool GetBool(std::string_view name);
    static void SetBool(std::string_view name, bool value);

    // ---- Stored values ----
    static int Coins();
    static void SetCoins(int value);  // kept as given; the limit applies at the next start
    static std::string CoinsText();

    static bool Sound();
    static void SetSound(bool value);
    static bool Vibrate();
    static void SetVibrate(bool value);
    static bool QualityHi();
    static void SetQualityHi(bool value);
    static bool Invert();
    static void SetInvert(bool value);

    static float Latitude();
    static void SetLatitude(float value);
    static float Longitude();
    static void SetLongitude(float value);
    // Both coordinates to the nearest multiple of 5 degrees, stored.
    static void SaveGeo();

    static int UPowerLevel();
    static void SetUPowerLevel(int value);
    static int UFishLevel();
    static void SetUFishLevel(int value);
    static int UBonusLevel();
    static void SetUBonusLevel(int value);

    static const std::string& FishSkin();
    static void SetFishSkin(std::string_view value);

    // Records: a value below the current one is ignored.
    static int HighFishScore();
    static void SetHighFishScore(int value);
    static int TravelDistance();
    static void SetTravelDistance(int value);
    static int SharksKill();
    static void SetSharksKill(int value);
    static int AdventureScore();
    static void SetAdventureScore(int value);
    static int AdventureTime();
    static void SetAdventureTime(int value);
    static int CrescentFish();
    static void SetCrescentFish(int value);

    static int Mission();
    static void SetMission(int value);  // stored only when it changes
    static bool LevelRetry();
    static void SetLevelRetry(bool value);
    static int Boss();
    static void SetBoss(int value);

    static int NewUnlock();
    static void SetNewUnlock(int value);  // clamped to 0...100
    static int NewUnlockNext();
    static bool NewUnlockHasSkin();

    // Achievement counters: the argument is added.
    static int AchTraveDistance();
    static void AddAchTraveDistance(int amount);
    static int AchsharksKill();
    static void AddAchsharksKill(int amount);
    static int AchgoldFish();
    static void AddAchgoldFish(int amount);

    // Achievement ranks: the argument is added while the rank is below 10.
    static int AchTraveRank();
    static void AddAchTraveRank(int amount);
    static int AchSharksRank();
    static void AddAchSharksRank(int amount);
    static int AchGoldFishRank();
    static void AddAchGoldFishRank(int amount);
    static int AchLevelRank();
    static void AddAchLevelRank(int amount);
    static int AchEnergyRank();
    static void AddAchEnergyRank(int amount);
    static int AchFishRank();
    static void AddAchFishRank(int amount);
    static int AchRewardRank();
    static void AddAchRewardRank(int amount);

    // Time between the previous start and this one; zero on the first start (or when the stored
    // time could not be read).
    static OpenSysTime::Ticks OpenSysTimeDifference();

    // ---- Skins ----
    static bool FishSkinIsOpen(std::string_view id);
    static void FishSkinSetOpen(std::string_view id);
    // Coin price of the next skin: `totalOpen` coin skins of which `needOpen` are not owned.
    static int FishSkinOpenPrice(int needOpen, int totalOpen);

    // ---- Level questions ----
    static bool LevelIsBoss();
    static bool LevelIsOpen();
    static std::string Open();  // skin that the current block of ten missions unlocks, or empty
    static std::string MissionName();
    static bool FirstMission();
    static int LevelDistance();
    static int LevelPlaySeconds();
    static float Area();
    static bool UseLevel() { return true; }
    static bool NeedShowInterstitialAd() { return true; }
    // Fish target of a generated mission.
    static int GetLevelNeedValue(int level);

    // Factor on gold-fish and gold-level coins, from the bonus upgrade.
    static int UBonusValue(int level);
    static float UBonusCurrent();

    static std::string CoinsShortText(int num);

    // The globe reports the distance travelled in this level (plane units); none installed reads 0.
    static void SetLevelDistanceSource(std::function<double()> source);

    // Back to the state before Init (tests).
    static void ResetForTests();

private:
    struct Stored {
        int coins = 0;
        bool sound = true;
        bool vibrate = true;
        bool qualityHi = false;
        bool invert = false;
        float latitude = 0.0f;
        float longitude = 0.0f;
        int uPowerLevel = 0;
        int uFishLevel = 0;
        int uBonusLevel = 0;
        std::string fishSkin;
        int highFishScore = 0;
        int travelDistance = 0;
        int sharksKill = 0;
        int crescentFish = 0;
        int adventureScore = 0;
        int adventureTime = 0;
        int mission = 0;
        int boss = 0;
        bool levelRetry = false;
        int achTraveDistance = 0;
        int achSharksKill = 0;
        int achGoldFish = 0;
        int achTraveRank = 0;
        int achSharksRank = 0;
        int achGoldFishRank = 0;
        int achLevelRank = 0;
        int achEnergyRank = 0;
        int achFishRank = 0;
        int achRewardRank = 0;
        int newUnlock = 0;
    };

    static void LoadOpenSysTime();

    static Stored _stored;
    static inline OpenSysTime::Ticks _openSysTimeDifference{0};
    static inline std::function<double()> _levelDistanceSource;
};

}  // namespace shoal
