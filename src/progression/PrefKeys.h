/*
 * Gives each storage key one compile-time constant, so code that uses the constant cannot drift
 * from the stored spelling. The constants are inline, so all files that include the header share
 * the same objects, and each one views a string literal that lasts for the whole run.
 */
#pragma once

#include <string_view>

namespace shoal {

// The keys under which the player's state is stored. They are the save format: never rename one.
namespace PrefKeys {

inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view SoundDisabled = "SoundDisabled";
inline constexpr std::string_view VibrateDisabled = "VibrateDisabled";
inline constexpr std::string_view QualityHiDisabled = "QualityHiDisabled";
inline constexpr std::string_view InvertEnabled = "InvertEnabled";
inline constexpr std::string_view Latitude = "Latitude";
inline constexpr std::string_view Longitude = "Longitude";
// The stored text of this key and the next two starts with a small u, while the constants start
// with a capital.
inline constexpr std::string_view UPower = "uPower";
inline constexpr std::string_view UFish = "uFish";
inline constexpr std::string_view UBonus = "uBonus";
inline constexpr std::string_view FishSkin = "FishSkin";
inline constexpr std::string_view HighFishScore = "HighFishScore";
inline constexpr std::string_view TravelDistance = "TravelDistance";
inline constexpr std::string_view SharksKill = "SharksKill";
inline constexpr std::string_view CrescentFish = "CrescentFish";
inline constexpr std::string_view AdventureScore = "AdventureScore";
inline constexpr std::string_view AdventureTime = "AdventureTime";
inline constexpr std::string_view Mission = "Mission";
inline constexpr std::string_view Boss = "Boss";
inline constexpr std::string_view LevelRetry = "LevelRetry";
// The spelling is part of the key: "AchTravelDistance" would be a different key and would miss a
// value saved under this one.
inline constexpr std::string_view AchTraveDistance = "AchTraveDistance";
inline constexpr std::string_view AchSharksKill = "AchSharksKill";
inline constexpr std::string_view AchGoldFish = "AchGoldFish";
// From here to AchRewardRank the text starts with a small a, unlike the three Ach keys above, so
// the text cannot be derived from the constant's name.
inline constexpr std::string_view AchTraveRank = "achTraveRank";
inline constexpr std::string_view AchSharksRank = "achSharksRank";
inline constexpr std::string_view AchGoldFishRank = "achGoldFishRank";
inline constexpr std::string_view AchLevelRank = "achLevelRank";
inline constexpr std::string_view AchEnergyRank = "achEnergyRank";
inline constexpr std::string_view AchFishRank = "achFishRank";
inline constexpr std::string_view AchRewardRank = "achRewardRank";
inline constexpr std::string_view NewUnlock = "NewUnlock";
// Shares its name with the class shoal::OpenSysTime; the nested namespace keeps the two apart, so
// write PrefKeys::OpenSysTime for the key.
inline constexpr std::string_view OpenSysTime = "OpenSysTime";
inline constexpr std::string_view SkinPrefix = "Skin_";
inline constexpr std::string_view FoundAtlantis = "FoundAtlantis";
inline constexpr std::string_view OfflineNum = "OfflineNum";
inline constexpr std::string_view OfflineLevel = "OfflineLevel";
inline constexpr std::string_view FishGuide1 = "FishGuide1";
inline constexpr std::string_view FishGuide2 = "FishGuide2";
inline constexpr std::string_view Journey = "Journey";

}  // namespace PrefKeys
}  // namespace shoal
