#include "progression/GameOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Log.h"
#include "platform/Rounding.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/GameConfig.h"
#include "progression/PrefKeys.h"
#include "progression/SettingsLog.h"

namespace shoal {
namespace {

constexpr std::string_view kDefaultSkin = "shark";
constexpr float kFirstLatitude = -20.0f;
constexpr float kFirstLongitude = 10.0f;
constexpr int kMaxRank = 10;
constexpr int kMaxNewUnlock = 100;

// Read limits of the stored ints.
constexpr int kCoinsLimit = 10'000'000;
constexpr int kUpgradeLimit = 100;
constexpr int kBigRecordLimit = 1'000'000'000;
constexpr int kRecordLimit = 1'000'000;
constexpr int kRetryLimit = 10;

int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// A record only moves up.
void SetRecord(int& field, std::string_view key, int value) {
    if (value < field) return;
    field = value;
    PlayerPrefs::SetInt(key, value);
}

void AddToCounter(int& field, std::string_view key, int amount) {
    field = SaturatingAdd(field, amount);
    PlayerPrefs::SetInt(key, field);
}

void AddToRank(int& field, std::string_view key, int amount) {
    if (field >= kMaxRank) return;
    field = SaturatingAdd(field, amount);
    PlayerPrefs::SetInt(key, field);
}

// A stored coordinate that is not a finite number (someone else's write) reads as missing.
float ReadCoordinate(std::string_view key) {
    const float value = PlayerPrefs::GetFloat(key, 0.0f);
    return std::isfinite(value) ? value : 0.0f;
}

float NearestMultipleOf5(float degrees) {
    return static_cast<float>(RoundHalfEven(degrees / 5.0) * 5.0);
}

// num / divisor with at most `digits` decimals, halves to even, trailing zeros dropped ("0.##").
std::string ShortDecimal(int num, int64_t divisor, int digits) {
    const int64_t scale = digits == 1 ? 10 : 100;
    const int64_t unit = divisor / scale;
    int64_t q = num / unit;
    const int64_t r = num % unit;
    if (2 * r > unit || (2 * r == unit && q % 2 != 0)) ++q;
    const int64_t whole = q / scale;
    int64_t fraction = q % scale;
    if (fraction == 0) return fmt::format("{}", whole);
    int shown = digits;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --shown;
    }
    return fmt::format("{}.{:0{}}", whole, fraction, shown);
}

// "#,0": the integer with a comma between groups of three digits.
std::string Grouped(int num) {
    const std::string digits = fmt::format("{}", static_cast<int64_t>(num) < 0 ? -static_cast<int64_t>(num) : num);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return num < 0 ? "-" + out : out;
}

}  // namespace

GameOptions::Stored GameOptions::_stored;

// ---- Start-up ----

void GameOptions::Init() {
    Log::Message(SettingsLog::Init);
    Stored& s = _stored;
    s.sound = PlayerPrefs::GetInt(PrefKeys::SoundDisabled) < 1;
    s.vibrate = PlayerPrefs::GetInt(PrefKeys::VibrateDisabled) < 1;
    s.qualityHi = PlayerPrefs::GetInt(PrefKeys::QualityHiDisabled) < 1;
    s.invert = false;
    s.coins = GetInt(PrefKeys::Coins, kCoinsLimit);

    if (!PlayerPrefs::HasKey(PrefKeys::Latitude) && !PlayerPrefs::HasKey(PrefKeys::Longitude)) {
        s.latitude = kFirstLatitude;
        s.longitude = kFirstLongitude;
    } else {
        s.latitude = ReadCoordinate(PrefKeys::Latitude);
        s.longitude = ReadCoordinate(PrefKeys::Longitude);
    }

    s.uPowerLevel = GetInt(PrefKeys::UPower, kUpgradeLimit);
    s.uFishLevel = GetInt(PrefKeys::UFish, kUpgradeLimit);
    s.uBonusLevel = GetInt(PrefKeys::UBonus, kUpgradeLimit);

    // An empty id names no skin; the default one is always owned.
    s.fishSkin = PlayerPrefs::GetString(PrefKeys::FishSkin, kDefaultSkin);
    if (s.fishSkin.empty()) s.fishSkin = kDefaultSkin;

    s.highFishScore = GetInt(PrefKeys::HighFishScore, kBigRecordLimit);
    s.travelDistance = GetInt(PrefKeys::TravelDistance, kBigRecordLimit);
    s.sharksKill = GetInt(PrefKeys::SharksKill, kRecordLimit);
    s.crescentFish = GetInt(PrefKeys::CrescentFish, kRecordLimit);
    s.adventureScore = GetInt(PrefKeys::AdventureScore, kRecordLimit);
    s.adventureTime = GetInt(PrefKeys::AdventureTime, kRecordLimit);

    s.mission = GetInt(PrefKeys::Mission, kRecordLimit);
    s.boss = GetInt(PrefKeys::Boss, kRecordLimit);
    s.levelRetry = GetInt(PrefKeys::LevelRetry, kRetryLimit) > 0;

    s.achTraveDistance = GetInt(PrefKeys::AchTraveDistance, kBigRecordLimit);
    s.achSharksKill = GetInt(PrefKeys::AchSharksKill, kRecordLimit);
    s.achGoldFish = GetInt(PrefKeys::AchGoldFish, kRecordLimit);
    s.achTraveRank = GetInt(PrefKeys::AchTraveRank, kMaxRank);
    s.achSharksRank = GetInt(PrefKeys::AchSharksRank, kMaxRank);
    s.achGoldFishRank = GetInt(PrefKeys::AchGoldFishRank, kMaxRank);
    s.achLevelRank = GetInt(PrefKeys::AchLevelRank, kMaxRank);
    s.achEnergyRank = GetInt(PrefKeys::AchEnergyRank, kMaxRank);
    s.achFishRank = GetInt(PrefKeys::AchFishRank, kMaxRank);
    s.achRewardRank = GetInt(PrefKeys::AchRewardRank, kMaxRank);

    LoadOpenSysTime();
    s.newUnlock = GetInt(PrefKeys::NewUnlock, kMaxNewUnlock);

    const auto now = std::chrono::time_point_cast<OpenSysTime::Ticks>(Time::UtcNow());
    if (const auto text = OpenSysTime::Format(now)) PlayerPrefs::SetString(PrefKeys::OpenSysTime, *text);
}

void GameOptions::LoadOpenSysTime() {
    _openSysTimeDifference = OpenSysTime::Ticks{0};
    if (!PlayerPrefs::HasKey(PrefKeys::OpenSysTime)) return;
    const std::string text = PlayerPrefs::GetString(PrefKeys::OpenSysTime);
    const auto previous = OpenSysTime::ParseLocal(text, std::chrono::seconds(Time::LocalOffsetSeconds()));
    if (!previous) {
        Log::Warning(fmt::format("[settings] stored {} \"{}\" is not a time; taken as the first start",
                                 PrefKeys::OpenSysTime, text));
        return;
    }
    _openSysTimeDifference = std::chrono::time_point_cast<OpenSysTime::Ticks>(Time::LocalNow()) - *previous;
}

int GameOptions::GetInt(std::string_view name, int limit) {
    const int value = std::clamp(PlayerPrefs::GetInt(name, 0), 0, limit);
    Log::Message(fmt::format("{}{}: {}", SettingsLog::ValueTag, name, value));
    return value;
}

bool GameOptions::GetBool(std::string_view name) {
    return PlayerPrefs::GetInt(name) > 0;
}
void GameOptions::SetBool(std::string_view name, bool value) {
    PlayerPrefs::SetInt(name, value ? 1 : 0);
}

// ---- Stored values ----

int GameOptions::Coins() {
    return _stored.coins;
}
void GameOptions::SetCoins(int value) {
    _stored.coins = value;
    PlayerPrefs::SetInt(PrefKeys::Coins, value);
}
std::string GameOptions::CoinsText() {
    return CoinsShortText(Coins());
}

bool GameOptions::Sound() {
    return _stored.sound;
}
void GameOptions::SetSound(bool value) {
    _stored.sound = value;
    PlayerPrefs::SetInt(PrefKeys::SoundDisabled, value ? 0 : 1);
}
bool GameOptions::Vibrate() {
    return _stored.vibrate;
}
void GameOptions::SetVibrate(bool value) {
    _stored.vibrate = value;
    PlayerPrefs::SetInt(PrefKeys::VibrateDisabled, value ? 0 : 1);
}
bool GameOptions::QualityHi() {
    return _stored.qualityHi;
}
void GameOptions::SetQualityHi(bool value) {
    _stored.qualityHi = value;
    PlayerPrefs::SetInt(PrefKeys::QualityHiDisabled, value ? 0 : 1);
}
bool GameOptions::Invert() {
    return _stored.invert;
}
void GameOptions::SetInvert(bool value) {
    _stored.invert = value;
    PlayerPrefs::SetInt(PrefKeys::InvertEnabled, value ? 1 : 0);
}

float GameOptions::Latitude() {
    return _stored.latitude;
}
void GameOptions::SetLatitude(float value) {
    _stored.latitude = value;
    PlayerPrefs::SetFloat(PrefKeys::Latitude, value);
}
float GameOptions::Longitude() {
    return _stored.longitude;
}
void GameOptions::SetLongitude(float value) {
    _stored.longitude = value;
    PlayerPrefs::SetFloat(PrefKeys::Longitude, value);
}
void GameOptions::SaveGeo() {
    SetLongitude(NearestMultipleOf5(_stored.longitude));
    SetLatitude(NearestMultipleOf5(_stored.latitude));
}

int GameOptions::UPowerLevel() {
    return _stored.uPowerLevel;
}
void GameOptions::SetUPowerLevel(int value) {
    _stored.uPowerLevel = value;
    PlayerPrefs::SetInt(PrefKeys::UPower, value);
}
int GameOptions::UFishLevel() {
    return _stored.uFishLevel;
}
void GameOptions::SetUFishLevel(int value) {
    _stored.uFishLevel = value;
    PlayerPrefs::SetInt(PrefKeys::UFish, value);
}
int GameOptions::UBonusLevel() {
    return _stored.uBonusLevel;
}
void GameOptions::SetUBonusLevel(int value) {
    _stored.uBonusLevel = value;
    PlayerPrefs::SetInt(PrefKeys::UBonus, value);
}

const std::string& GameOptions::FishSkin() {
    return _stored.fishSkin;
}
void GameOptions::SetFishSkin(std::string_view value) {
    _stored.fishSkin = value;
    PlayerPrefs::SetString(PrefKeys::FishSkin, value);
}

int GameOptions::HighFishScore() {
    return _stored.highFishScore;
}
void GameOptions::SetHighFishScore(int value) {
    SetRecord(_stored.highFishScore, PrefKeys::HighFishScore, value);
}
int GameOptions::TravelDistance() {
    return _stored.travelDistance;
}
void GameOptions::SetTravelDistance(int value) {
    SetRecord(_stored.travelDistance, PrefKeys::TravelDistance, value);
}
int GameOptions::SharksKill() {
    return _stored.sharksKill;
}
void GameOptions::SetSharksKill(int value) {
    SetRecord(_stored.sharksKill, PrefKeys::SharksKill, value);
}
int GameOptions::AdventureScore() {
    return _stored.adventureScore;
}
void GameOptions::SetAdventureScore(int value) {
    SetRecord(_stored.adventureScore, PrefKeys::AdventureScore, value);
}
int GameOptions::AdventureTime() {
    return _stored.adventureTime;
}
void GameOptions::SetAdventureTime(int value) {
    SetRecord(_stored.adventureTime, PrefKeys::AdventureTime, value);
}
int GameOptions::CrescentFish() {
    return _stored.crescentFish;
}
void GameOptions::SetCrescentFish(int value) {
    SetRecord(_stored.crescentFish, PrefKeys::CrescentFish, value);
}

int GameOptions::Mission() {
    return _stored.mission;
}
void GameOptions::SetMission(int value) {
    if (value == _stored.mission) return;
    _stored.mission = value;
    PlayerPrefs::SetInt(PrefKeys::Mission, value);
}
bool GameOptions::LevelRetry() {
    return _stored.levelRetry;
}
void GameOptions::SetLevelRetry(bool value) {
    _stored.levelRetry = value;
    PlayerPrefs::SetInt(PrefKeys::LevelRetry, value ? 1 : 0);
}
int GameOptions::Boss() {
    return _stored.boss;
}
void GameOptions::SetBoss(int value) {
    _stored.boss = value;
    PlayerPrefs::SetInt(PrefKeys::Boss, value);
}

int GameOptions::NewUnlock() {
    return _stored.newUnlock;
}
void GameOptions::SetNewUnlock(int value) {
    _stored.newUnlock = std::clamp(value, 0, kMaxNewUnlock);
    PlayerPrefs::SetInt(PrefKeys::NewUnlock, _stored.newUnlock);
}
int GameOptions::NewUnlockNext() {
    return std::min(SaturatingAdd(NewUnlock(), NewUnlockAdd), kMaxNewUnlock);
}
bool GameOptions::NewUnlockHasSkin() {
    return !(FishSkinIsOpen("croco") && FishSkinIsOpen("dyno"));
}

int GameOptions::AchTraveDistance() {
    return _stored.achTraveDistance;
}
void GameOptions::AddAchTraveDistance(int amount) {
    AddToCounter(_stored.achTraveDistance, PrefKeys::AchTraveDistance, amount);
}
int GameOptions::AchsharksKill() {
    return _stored.achSharksKill;
}
void GameOptions::AddAchsharksKill(int amount) {
    AddToCounter(_stored.achSharksKill, PrefKeys::AchSharksKill, amount);
}
int GameOptions::AchgoldFish() {
    return _stored.achGoldFish;
}
void GameOptions::AddAchgoldFish(int amount) {
    AddToCounter(_stored.achGoldFish, PrefKeys::AchGoldFish, amount);
}

int GameOptions::AchTraveRank() {
    return _stored.achTraveRank;
}
void GameOptions::AddAchTraveRank(int amount) {
    AddToRank(_stored.achTraveRank, PrefKeys::AchTraveRank, amount);
}
int GameOptions::AchSharksRank() {
    return _stored.achSharksRank;
}
void GameOptions::AddAchSharksRank(int amount) {
    AddToRank(_stored.achSharksRank, PrefKeys::AchSharksRank, amount);
}
int GameOptions::AchGoldFishRank() {
    return _stored.achGoldFishRank;
}
void GameOptions::AddAchGoldFishRank(int amount) {
    AddToRank(_stored.achGoldFishRank, PrefKeys::AchGoldFishRank, amount);
}
int GameOptions::AchLevelRank() {
    return _stored.achLevelRank;
}
void GameOptions::AddAchLevelRank(int amount) {
    AddToRank(_stored.achLevelRank, PrefKeys::AchLevelRank, amount);
}
int GameOptions::AchEnergyRank() {
    return _stored.achEnergyRank;
}
void GameOptions::AddAchEnergyRank(int amount) {
    AddToRank(_stored.achEnergyRank, PrefKeys::AchEnergyRank, amount);
}
int GameOptions::AchFishRank() {
    return _stored.achFishRank;
}
void GameOptions::AddAchFishRank(int amount) {
    AddToRank(_stored.achFishRank, PrefKeys::AchFishRank, amount);
}
int GameOptions::AchRewardRank() {
    return _stored.achRewardRank;
}
void GameOptions::AddAchRewardRank(int amount) {
    AddToRank(_stored.achRewardRank, PrefKeys::AchRewardRank, amount);
}

OpenSysTime::Ticks GameOptions::OpenSysTimeDifference() {
    return _openSysTimeDifference;
}

// ---- Skins ----

bool GameOptions::FishSkinIsOpen(std::string_view id) {
    if (id == kDefaultSkin) return true;
    return PlayerPrefs::GetInt(fmt::format("{}{}", PrefKeys::SkinPrefix, id)) > 0;
}

void GameOptions::FishSkinSetOpen(std::string_view id) {
    PlayerPrefs::SetInt(fmt::format("{}{}", PrefKeys::SkinPrefix, id), 1);
}

int GameOptions::FishSkinOpenPrice(int needOpen, int totalOpen) {
    const double n = static_cast<double>(totalOpen) - needOpen - 1;
    const double a = GameConfig::DoubleValue(GameConfig::c_skin_price_a);
    const double b = GameConfig::DoubleValue(GameConfig::c_skin_price_b);
    const double c = GameConfig::DoubleValue(GameConfig::c_skin_price_c);
    return RoundToInt(a + RoundHalfEven(std::pow(n, b) * c / 500.0) * 500.0);
}

// ---- Level questions ----

bool GameOptions::LevelIsBoss() {
    return Mission() % 10 == 9;
}
bool GameOptions::LevelIsOpen() {
    return Mission() % 10 == 5;
}

std::string GameOptions::Open() {
    static constexpr std::string_view kUnlocks[] = {"stingray", "turtle", "squid", "orca", "whale", "buterfly"};
    const int block = Mission() / 10;
    if (block < 0) return std::string(kUnlocks[0]);
    if (block >= static_cast<int>(std::size(kUnlocks))) return {};
    return std::string(kUnlocks[block]);
}

std::string GameOptions::MissionName() {
    if (LevelIsBoss()) return "首领关卡";
    return fmt::format("第 {} 天", static_cast<int64_t>(Mission()) + 1);
}

bool GameOptions::FirstMission() {
    return Mission() == 0;
}

int GameOptions::LevelDistance() {
    if (!_levelDistanceSource) return 0;
    return ClampToInt(std::floor(_levelDistanceSource() / 1000.0));
}

int GameOptions::LevelPlaySeconds() {
    return RoundToInt(Time::RealtimeSinceStartup() - LevelStart);
}

float GameOptions::Area() {
    return GameConfig::FloatValue(GameConfig::c_map_area);
}

int GameOptions::GetLevelNeedValue(int level) {
    const double a = GameConfig::DoubleValue(GameConfig::c_levels_fish_a);
    const double b = GameConfig::DoubleValue(GameConfig::c_levels_fish_b);
    const double c = GameConfig::DoubleValue(GameConfig::c_levels_fish_c);
    const double v = a + std::pow(static_cast<double>(level), b) * c;
    const int truncated = ClampToInt(std::trunc(v));
    // The division by 5 is in single precision on purpose: it decides the rounding of the target.
    const float fifths = static_cast<float>(truncated) / 5.0f;
    const int64_t target = static_cast<int64_t>(RoundToInt(fifths)) * 5;
    return static_cast<int>(
        std::clamp<int64_t>(target, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GameOptions::UBonusValue(int level) {
    const double a = GameConfig::DoubleValue(GameConfig::c_bonus_value_a);
    const double b = GameConfig::DoubleValue(GameConfig::c_bonus_value_b);
    const double c = GameConfig::DoubleValue(GameConfig::c_bonus_value_c);
    return RoundToInt(a + std::pow(static_cast<double>(level), b) * c);
}

float GameOptions::UBonusCurrent() {
    return static_cast<float>(UBonusValue(UBonusLevel())) / 100.0f;
}

std::string GameOptions::CoinsShortText(int num) {
    if (num >= 100'000'000) return ShortDecimal(num, 1'000'000, 1) + "M";
    if (num >= 1'000'000) return ShortDecimal(num, 1'000'000, 2) + "M";
    if (num >= 100'000) return ShortDecimal(num, 1000, 1) + "k";
    if (num >= 1000) return ShortDecimal(num, 1000, 2) + "k";
    return Grouped(num);
}

void GameOptions::SetLevelDistanceSource(std::function<double()> source) {
    _levelDistanceSource = std::move(source);
}

void GameOptions::ResetForTests() {
    Adventure = false;
    StartGame = false;
    ResetStartGame = false;
    CameraSize = 0.0f;
    IsShowTip = false;
    ShowSignPanel = false;
    LevelAllFishIsGold = false;
    LevelIsGold = false;
    LevelRevived = false;
    LevelScore = 0;
    LevelSharks = 0;
    LevelHunters = 0;
    LevelFishes = 0;
    LevelCoins = 0.0f;
    LevelCoinsScale = 1.0f;
    LevelComboFishes = 0;
    LevelStart = 0.0f;
    LevelBossEaten = false;
    LevelKilledByHunter = false;
    NewUnlockAdd = 15;
    _stored = Stored{};
    _openSysTimeDifference = OpenSysTime::Ticks{0};
    _levelDistanceSource = nullptr;
}

}  // namespace shoal
