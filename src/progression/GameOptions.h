#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "progression/OpenSysTime.h"

namespace shoal {

class TailMotion;

namespace detail {

// Every value GameOptions stores, in the order Init reads them. Each has one declaration (key, form,
// default, read limit, write rule) in the table of stored keys in GameOptions.cpp.
enum class StoredId : size_t {
    Sound,
    Vibrate,
    QualityHi,
    Invert,
    Coins,
    Latitude,
    Longitude,
    UPower,
    UFish,
    UBonus,
    FishSkin,
    HighFishScore,
    TravelDistance,
    SharksKill,
    CrescentFish,
    AdventureScore,
    AdventureTime,
    Mission,
    Boss,
    LevelRetry,
    AchTraveDistance,
    AchSharksKill,
    AchGoldFish,
    AchTraveRank,
    AchSharksRank,
    AchGoldFishRank,
    AchLevelRank,
    AchEnergyRank,
    AchFishRank,
    AchRewardRank,
    OpenSysTime,
    NewUnlock,
    Count
};

// The value held for the run.
int StoredInt(StoredId id);
bool StoredFlag(StoredId id);
float StoredReal(StoredId id);
const std::string& StoredText(StoredId id);
// Writes by the key's rule (plain, record, counter, rank, ...) and stores at once.
void WriteInt(StoredId id, int value);
void WriteFlag(StoredId id, bool value);
void WriteReal(StoredId id, float value);
void WriteText(StoredId id, std::string_view value);

}  // namespace detail

// Everything the game remembers between launches, mirrored to the preference store at every
// change, plus the per-level values that are never stored and the level questions derived from
// the mission number. A static service: each stored value is one declaration in a table of keys in
// GameOptions.cpp (key, form, default, read limit, write rule) read and written by generic code; the
// values live in a state object in a locator slot that Services::ResetAll (or ResetForTests) puts back.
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
    static int Coins() { return detail::StoredInt(Id::Coins); }
    // Kept as given; the limit applies at the next start.
    static void SetCoins(int value) { detail::WriteInt(Id::Coins, value); }
    static std::string CoinsText();

    static bool Sound() { return detail::StoredFlag(Id::Sound); }
    static void SetSound(bool value) { detail::WriteFlag(Id::Sound, value); }
    static bool Vibrate() { return detail::StoredFlag(Id::Vibrate); }
    static void SetVibrate(bool value) { detail::WriteFlag(Id::Vibrate, value); }
    static bool QualityHi() { return detail::StoredFlag(Id::QualityHi); }
    static void SetQualityHi(bool value) { detail::WriteFlag(Id::QualityHi, value); }
    static bool Invert() { return detail::StoredFlag(Id::Invert); }
    static void SetInvert(bool value) { detail::WriteFlag(Id::Invert, value); }

    static float Latitude() { return detail::StoredReal(Id::Latitude); }
    static void SetLatitude(float value) { detail::WriteReal(Id::Latitude, value); }
    static float Longitude() { return detail::StoredReal(Id::Longitude); }
    static void SetLongitude(float value) { detail::WriteReal(Id::Longitude, value); }
    // Both coordinates to the nearest multiple of 5 degrees, stored.
    static void SaveGeo();

    static int UPowerLevel() { return detail::StoredInt(Id::UPower); }
    static void SetUPowerLevel(int value) { detail::WriteInt(Id::UPower, value); }
    static int UFishLevel() { return detail::StoredInt(Id::UFish); }
    static void SetUFishLevel(int value) { detail::WriteInt(Id::UFish, value); }
    static int UBonusLevel() { return detail::StoredInt(Id::UBonus); }
    static void SetUBonusLevel(int value) { detail::WriteInt(Id::UBonus, value); }

    static const std::string& FishSkin() { return detail::StoredText(Id::FishSkin); }
    static void SetFishSkin(std::string_view value) { detail::WriteText(Id::FishSkin, value); }

    // Records: a value below the current one is ignored.
    static int HighFishScore() { return detail::StoredInt(Id::HighFishScore); }
    static void SetHighFishScore(int value) { detail::WriteInt(Id::HighFishScore, value); }
    static int TravelDistance() { return detail::StoredInt(Id::TravelDistance); }
    static void SetTravelDistance(int value) { detail::WriteInt(Id::TravelDistance, value); }
    static int SharksKill() { return detail::StoredInt(Id::SharksKill); }
    static void SetSharksKill(int value) { detail::WriteInt(Id::SharksKill, value); }
    static int AdventureScore() { return detail::StoredInt(Id::AdventureScore); }
    static void SetAdventureScore(int value) { detail::WriteInt(Id::AdventureScore, value); }
    static int AdventureTime() { return detail::StoredInt(Id::AdventureTime); }
    static void SetAdventureTime(int value) { detail::WriteInt(Id::AdventureTime, value); }
    static int CrescentFish() { return detail::StoredInt(Id::CrescentFish); }
    static void SetCrescentFish(int value) { detail::WriteInt(Id::CrescentFish, value); }

    static int Mission() { return detail::StoredInt(Id::Mission); }
    // Stored only when it changes.
    static void SetMission(int value) { detail::WriteInt(Id::Mission, value); }
    static bool LevelRetry() { return detail::StoredFlag(Id::LevelRetry); }
    static void SetLevelRetry(bool value) { detail::WriteFlag(Id::LevelRetry, value); }
    static int Boss() { return detail::StoredInt(Id::Boss); }
    static void SetBoss(int value) { detail::WriteInt(Id::Boss, value); }

    static int NewUnlock() { return detail::StoredInt(Id::NewUnlock); }
    // Clamped to 0...100.
    static void SetNewUnlock(int value) { detail::WriteInt(Id::NewUnlock, value); }
    static int NewUnlockNext();
    static bool NewUnlockHasSkin();

    // Achievement counters: the argument is added.
    static int AchTraveDistance() { return detail::StoredInt(Id::AchTraveDistance); }
    static void AddAchTraveDistance(int amount) { detail::WriteInt(Id::AchTraveDistance, amount); }
    static int AchsharksKill() { return detail::StoredInt(Id::AchSharksKill); }
    static void AddAchsharksKill(int amount) { detail::WriteInt(Id::AchSharksKill, amount); }
    static int AchgoldFish() { return detail::StoredInt(Id::AchGoldFish); }
    static void AddAchgoldFish(int amount) { detail::WriteInt(Id::AchGoldFish, amount); }

    // Achievement ranks: the argument is added while the rank is below 10.
    static int AchTraveRank() { return detail::StoredInt(Id::AchTraveRank); }
    static void AddAchTraveRank(int amount) { detail::WriteInt(Id::AchTraveRank, amount); }
    static int AchSharksRank() { return detail::StoredInt(Id::AchSharksRank); }
    static void AddAchSharksRank(int amount) { detail::WriteInt(Id::AchSharksRank, amount); }
    static int AchGoldFishRank() { return detail::StoredInt(Id::AchGoldFishRank); }
    static void AddAchGoldFishRank(int amount) { detail::WriteInt(Id::AchGoldFishRank, amount); }
    static int AchLevelRank() { return detail::StoredInt(Id::AchLevelRank); }
    static void AddAchLevelRank(int amount) { detail::WriteInt(Id::AchLevelRank, amount); }
    static int AchEnergyRank() { return detail::StoredInt(Id::AchEnergyRank); }
    static void AddAchEnergyRank(int amount) { detail::WriteInt(Id::AchEnergyRank, amount); }
    static int AchFishRank() { return detail::StoredInt(Id::AchFishRank); }
    static void AddAchFishRank(int amount) { detail::WriteInt(Id::AchFishRank, amount); }
    static int AchRewardRank() { return detail::StoredInt(Id::AchRewardRank); }
    static void AddAchRewardRank(int amount) { detail::WriteInt(Id::AchRewardRank, amount); }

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

    // ---- Upgrades: price of a level and what it gives, from the configuration table ----
    // Coins for power level `level`.
    static int UPowerPrice(int level);
    // The shark's health at power level `level`.
    static int UPowerValue(int level);
    // Health at the start of a level and after a revive.
    static int UPowerCurrent();
    static int UFishPrice(int level);
    // Fish the world keeps around the player at fish-tank level `level`.
    static int UFishInTank(int level);
    static int UBonusPrice(int level);
    // Bonus in percent at bonus level `level`.
    static int UBonusValue(int level);
    // Factor on gold-fish and gold-level coins, from the bonus upgrade.
    static float UBonusCurrent();

    static std::string CoinsShortText(int num);

    // The globe reports the distance travelled in this level (plane units); none installed reads 0.
    // The common set-up of a model's tail wave (every shark and creature model carries one).
    static void SetupTailMotion(TailMotion* tail, bool useMaxDistance);

    static void SetLevelDistanceSource(std::function<double()> source);

    // Back to the state before Init: the per-level values and the stored ones. Services::ResetAll
    // runs it too.
    static void ResetForTests();

private:
    using Id = detail::StoredId;
};

}  // namespace shoal
