#include "progression/GameOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/GameConfig.h"
#include "progression/PrefKeys.h"
#include "progression/SettingsLog.h"
#include "render/TailMotion.h"

namespace shoal {
namespace {

constexpr std::string_view kDefaultSkin = "shark";
constexpr int kMaxNewUnlock = 100;

// ---- The table of stored keys ----

using Id = detail::StoredId;
constexpr size_t kIdCount = static_cast<size_t>(Id::Count);

// How a value is kept in the store and read back at start.
enum class Form {
    Int,          // clamped to 0...limit and logged
    Flag,         // 1 or 0; read as (int clamped to 0...limit, logged) > 0
    InverseFlag,  // stores 1 - value; on when the stored int is < 1
    UnreadFlag,   // 1 or 0; never read, off at every start
    Coordinate,   // degrees; a number beyond +-limit (or not a number) takes the default
    Text,         // a text longer than limit bytes (or shorter than minLength) takes the default
};

// What a write does with the value it is given.
enum class Rule {
    Plain,     // stored as given
    Record,    // a value below the current one is ignored
    OnChange,  // stored only when it differs
    Counter,   // the value is added
    Rank,      // the value is added while the current one is below limit
    Clamp,     // clamped to 0...limit, then stored
};

struct StoredKey {
    Id id;
    std::string_view key;
    Form form;
    Rule rule;
    double limit;           // see Form and Rule
    double number;          // default of a number read at start; value of a flag before Init
    std::string_view text;  // default of a text
    size_t minLength;       // texts only
    Id partner;             // coordinates: the default applies only when neither this key nor the partner's is stored
};

constexpr StoredKey Int(Id id, std::string_view key, int limit, Rule rule = Rule::Plain) {
    return {id, key, Form::Int, rule, static_cast<double>(limit), 0, {}, 0, id};
}
constexpr StoredKey Flag(Id id, std::string_view key, Form form, bool beforeInit = false, int limit = 0) {
    return {id, key, form, Rule::Plain, static_cast<double>(limit), beforeInit ? 1.0 : 0.0, {}, 0, id};
}
constexpr StoredKey Coordinate(Id id, std::string_view key, float firstStart, float limit, Id partner) {
    return {id, key, Form::Coordinate, Rule::Plain, limit, firstStart, {}, 0, partner};
}
constexpr StoredKey Text(Id id, std::string_view key, std::string_view fallback, size_t minLength, size_t maxLength) {
    return {id, key, Form::Text, Rule::Plain, static_cast<double>(maxLength), 0, fallback, minLength, id};
}

constexpr int kCoinsLimit = 10'000'000;
constexpr int kUpgradeLimit = 100;
constexpr int kBigRecordLimit = 1'000'000'000;
constexpr int kRecordLimit = 1'000'000;
constexpr int kRetryLimit = 10;
constexpr int kMaxRank = 10;
// Latitude wraps at the poles; a longitude further than a hundred times round the globe is no place
// the shark swam to.
constexpr float kLatitudeLimit = 90.0f;
constexpr float kLongitudeLimit = 36'000.0f;
// A skin id is a short name; a stored time is a 64-bit number in decimal.
constexpr size_t kSkinIdLimit = 64;
constexpr size_t kTimeTextLimit = 32;

constexpr StoredKey kStoredKeys[] = {
    Flag(Id::Sound, PrefKeys::SoundDisabled, Form::InverseFlag, true),
    Flag(Id::Vibrate, PrefKeys::VibrateDisabled, Form::InverseFlag, true),
    Flag(Id::QualityHi, PrefKeys::QualityHiDisabled, Form::InverseFlag),
    Flag(Id::Invert, PrefKeys::InvertEnabled, Form::UnreadFlag),
    Int(Id::Coins, PrefKeys::Coins, kCoinsLimit),  // written unclamped; the limit applies at the next start
    Coordinate(Id::Latitude, PrefKeys::Latitude, -20.0f, kLatitudeLimit, Id::Longitude),
    Coordinate(Id::Longitude, PrefKeys::Longitude, 10.0f, kLongitudeLimit, Id::Latitude),
    Int(Id::UPower, PrefKeys::UPower, kUpgradeLimit),
    Int(Id::UFish, PrefKeys::UFish, kUpgradeLimit),
    Int(Id::UBonus, PrefKeys::UBonus, kUpgradeLimit),
    Text(Id::FishSkin, PrefKeys::FishSkin, kDefaultSkin, 1, kSkinIdLimit),  // an empty id names no skin
    Int(Id::HighFishScore, PrefKeys::HighFishScore, kBigRecordLimit, Rule::Record),
    Int(Id::TravelDistance, PrefKeys::TravelDistance, kBigRecordLimit, Rule::Record),
    Int(Id::SharksKill, PrefKeys::SharksKill, kRecordLimit, Rule::Record),
    Int(Id::CrescentFish, PrefKeys::CrescentFish, kRecordLimit, Rule::Record),
    Int(Id::AdventureScore, PrefKeys::AdventureScore, kRecordLimit, Rule::Record),
    Int(Id::AdventureTime, PrefKeys::AdventureTime, kRecordLimit, Rule::Record),
    Int(Id::Mission, PrefKeys::Mission, kRecordLimit, Rule::OnChange),
    Int(Id::Boss, PrefKeys::Boss, kRecordLimit),
    Flag(Id::LevelRetry, PrefKeys::LevelRetry, Form::Flag, false, kRetryLimit),
    Int(Id::AchTraveDistance, PrefKeys::AchTraveDistance, kBigRecordLimit, Rule::Counter),
    Int(Id::AchSharksKill, PrefKeys::AchSharksKill, kRecordLimit, Rule::Counter),
    Int(Id::AchGoldFish, PrefKeys::AchGoldFish, kRecordLimit, Rule::Counter),
    Int(Id::AchTraveRank, PrefKeys::AchTraveRank, kMaxRank, Rule::Rank),
    Int(Id::AchSharksRank, PrefKeys::AchSharksRank, kMaxRank, Rule::Rank),
    Int(Id::AchGoldFishRank, PrefKeys::AchGoldFishRank, kMaxRank, Rule::Rank),
    Int(Id::AchLevelRank, PrefKeys::AchLevelRank, kMaxRank, Rule::Rank),
    Int(Id::AchEnergyRank, PrefKeys::AchEnergyRank, kMaxRank, Rule::Rank),
    Int(Id::AchFishRank, PrefKeys::AchFishRank, kMaxRank, Rule::Rank),
    Int(Id::AchRewardRank, PrefKeys::AchRewardRank, kMaxRank, Rule::Rank),
    Text(Id::OpenSysTime, PrefKeys::OpenSysTime, {}, 0, kTimeTextLimit),  // absent on the first start
    Int(Id::NewUnlock, PrefKeys::NewUnlock, kMaxNewUnlock, Rule::Clamp),
};

constexpr bool EveryIdDeclaredInOrder() {
    if (std::size(kStoredKeys) != kIdCount) return false;
    for (size_t i = 0; i < kIdCount; ++i) {
        if (kStoredKeys[i].id != static_cast<Id>(i)) return false;
    }
    return true;
}
static_assert(EveryIdDeclaredInOrder(), "one declaration per stored value, in the order of Id");

const StoredKey& Declared(Id id) {
    return kStoredKeys[static_cast<size_t>(id)];
}

// ---- The state ----

struct StoredValue {
    int number = 0;  // ints and flags
    float real = 0;  // coordinates
    std::string text;
    bool present = false;  // texts: the key held a usable text at start
};

// Everything GameOptions holds for the run besides the per-level fields.
struct GameOptionsState {
    GameOptionsState() {
        for (const StoredKey& k : kStoredKeys) {
            if (k.form != Form::Coordinate) values[static_cast<size_t>(k.id)].number = static_cast<int>(k.number);
        }
    }
    std::array<StoredValue, kIdCount> values;
    OpenSysTime::Ticks openSysTimeDifference{0};
    std::function<double()> levelDistanceSource;
};

GameOptionsState& State() {
    return Locator<GameOptionsState>::value();
}

StoredValue& Value(Id id) {
    return State().values[static_cast<size_t>(id)];
}

// ---- Generic reading, writing and clamping ----

int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

float ReadCoordinate(const StoredKey& k) {
    const auto fallback = static_cast<float>(k.number);
    if (!PlayerPrefs::HasKey(k.key) && !PlayerPrefs::HasKey(Declared(k.partner).key)) return fallback;
    // One of the pair is stored: a missing (or mistyped) one reads 0.
    const float value = PlayerPrefs::GetFloat(k.key, 0.0f);
    if (std::isfinite(value) && std::abs(value) <= k.limit) return value;
    Log::Warning(fmt::format("[settings] stored {} {} is no place on the globe; using {}", k.key, value, fallback));
    return fallback;
}

void ReadText(const StoredKey& k, StoredValue& v) {
    v.text = std::string(k.text);
    v.present = false;
    if (!PlayerPrefs::HasKey(k.key)) return;
    std::string stored = PlayerPrefs::GetString(k.key, k.text);
    if (stored.size() > static_cast<size_t>(k.limit)) {
        Log::Warning(fmt::format("[settings] stored {} \"{}\" is longer than any {} ({} bytes); taken as absent", k.key,
                                 SettingsLog::Excerpt(stored), k.key, k.limit));
        return;
    }
    if (stored.size() < k.minLength) return;
    v.text = std::move(stored);
    v.present = true;
}

void Load(const StoredKey& k) {
    StoredValue& v = Value(k.id);
    const int limit = static_cast<int>(k.limit);
    switch (k.form) {
        case Form::Int: v.number = GameOptions::GetInt(k.key, limit); break;
        case Form::Flag: v.number = GameOptions::GetInt(k.key, limit) > 0 ? 1 : 0; break;
        case Form::InverseFlag: v.number = PlayerPrefs::GetInt(k.key) < 1 ? 1 : 0; break;
        case Form::UnreadFlag: v.number = 0; break;
        case Form::Coordinate: v.real = ReadCoordinate(k); break;
        case Form::Text: ReadText(k, v); break;
    }
}

void Store(const StoredKey& k, const StoredValue& v) {
    switch (k.form) {
        case Form::Int:
        case Form::Flag:
        case Form::UnreadFlag: PlayerPrefs::SetInt(k.key, v.number); break;
        case Form::InverseFlag: PlayerPrefs::SetInt(k.key, 1 - v.number); break;
        case Form::Coordinate: PlayerPrefs::SetFloat(k.key, v.real); break;
        case Form::Text: PlayerPrefs::SetString(k.key, v.text); break;
    }
}

// The time since the previous start, from the text read at start; zero when there was none.
void MeasureTimeSincePreviousStart() {
    GameOptionsState& s = State();
    s.openSysTimeDifference = OpenSysTime::Ticks{0};
    const StoredValue& stored = Value(Id::OpenSysTime);
    if (!stored.present) return;
    const auto previous = OpenSysTime::ParseLocal(stored.text, std::chrono::seconds(Time::LocalOffsetSeconds()));
    if (!previous) {
        Log::Warning(fmt::format("[settings] stored {} \"{}\" is not a time; taken as the first start",
                                 PrefKeys::OpenSysTime, SettingsLog::Excerpt(stored.text)));
        return;
    }
    s.openSysTimeDifference = std::chrono::time_point_cast<OpenSysTime::Ticks>(Time::LocalNow()) - *previous;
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

// The shape of every upgrade's price and value: a + level^b * c, to the nearest integer.
int UpgradeFormula(double a, std::string_view b, std::string_view c, int level) {
    const double power = std::pow(static_cast<double>(level), GameConfig::DoubleValue(b));
    return RoundToInt(a + power * GameConfig::DoubleValue(c));
}
int UpgradeFormula(std::string_view a, std::string_view b, std::string_view c, int level) {
    return UpgradeFormula(GameConfig::DoubleValue(a), b, c, level);
}

}  // namespace

namespace detail {

int StoredInt(StoredId id) {
    return Value(id).number;
}
bool StoredFlag(StoredId id) {
    return Value(id).number != 0;
}
float StoredReal(StoredId id) {
    return Value(id).real;
}
const std::string& StoredText(StoredId id) {
    return Value(id).text;
}

// An int written by its key's rule.
void WriteInt(StoredId id, int value) {
    const StoredKey& k = Declared(id);
    StoredValue& v = Value(id);
    switch (k.rule) {
        case Rule::Plain: v.number = value; break;
        case Rule::Record:
            if (value < v.number) return;
            v.number = value;
            break;
        case Rule::OnChange:
            if (value == v.number) return;
            v.number = value;
            break;
        case Rule::Counter: v.number = SaturatingAdd(v.number, value); break;
        case Rule::Rank:
            if (v.number >= static_cast<int>(k.limit)) return;
            v.number = SaturatingAdd(v.number, value);
            break;
        case Rule::Clamp: v.number = std::clamp(value, 0, static_cast<int>(k.limit)); break;
    }
    Store(k, v);
}

void WriteFlag(StoredId id, bool value) {
    Value(id).number = value ? 1 : 0;
    Store(Declared(id), Value(id));
}

void WriteReal(StoredId id, float value) {
    Value(id).real = value;
    Store(Declared(id), Value(id));
}

void WriteText(StoredId id, std::string_view value) {
    Value(id).text = value;
    Store(Declared(id), Value(id));
}

}  // namespace detail

// ---- Start-up ----

void GameOptions::Init() {
    Log::Message(SettingsLog::Init);
    for (const StoredKey& k : kStoredKeys) {
        Load(k);
        // The time since the previous start is measured where its key stands in the load order.
        if (k.id == Id::OpenSysTime) MeasureTimeSincePreviousStart();
    }
    const auto now = std::chrono::time_point_cast<OpenSysTime::Ticks>(Time::UtcNow());
    if (const auto text = OpenSysTime::Format(now)) PlayerPrefs::SetString(PrefKeys::OpenSysTime, *text);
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

std::string GameOptions::CoinsText() {
    return CoinsShortText(Coins());
}

void GameOptions::SaveGeo() {
    SetLongitude(NearestMultipleOf5(Longitude()));
    SetLatitude(NearestMultipleOf5(Latitude()));
}

int GameOptions::NewUnlockNext() {
    return std::min(SaturatingAdd(NewUnlock(), NewUnlockAdd), kMaxNewUnlock);
}
bool GameOptions::NewUnlockHasSkin() {
    return !(FishSkinIsOpen("croco") && FishSkinIsOpen("dyno"));
}

OpenSysTime::Ticks GameOptions::OpenSysTimeDifference() {
    return State().openSysTimeDifference;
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
    if (LevelIsBoss()) return Lang::Tr("首领关卡");
    return Lang::Format("第 {0} 天", static_cast<int64_t>(Mission()) + 1);
}

bool GameOptions::FirstMission() {
    return Mission() == 0;
}

int GameOptions::LevelDistance() {
    const auto& source = State().levelDistanceSource;
    if (!source) return 0;
    return ClampToInt(std::floor(source() / 1000.0));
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

int GameOptions::UPowerPrice(int level) {
    return UpgradeFormula(0.0, GameConfig::c_power_price_b, GameConfig::c_power_price_c, level);
}
int GameOptions::UPowerValue(int level) {
    return UpgradeFormula(GameConfig::c_power_value_a, GameConfig::c_power_value_b, GameConfig::c_power_value_c, level);
}
int GameOptions::UPowerCurrent() {
    return UPowerValue(UPowerLevel());
}

int GameOptions::UFishPrice(int level) {
    return UpgradeFormula(GameConfig::c_fish_price_a, GameConfig::c_fish_price_b, GameConfig::c_fish_price_c, level);
}
int GameOptions::UFishInTank(int level) {
    return UpgradeFormula(GameConfig::c_fish_tank_a, GameConfig::c_fish_tank_b, GameConfig::c_fish_tank_c, level);
}

int GameOptions::UBonusPrice(int level) {
    return UpgradeFormula(GameConfig::c_bonus_price_a, GameConfig::c_bonus_price_b, GameConfig::c_bonus_price_c, level);
}
int GameOptions::UBonusValue(int level) {
    return UpgradeFormula(GameConfig::c_bonus_value_a, GameConfig::c_bonus_value_b, GameConfig::c_bonus_value_c, level);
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
    State().levelDistanceSource = std::move(source);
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
    Locator<GameOptionsState>::reset();
}

namespace {
// The per-level values go back with every other run-wide service.
[[maybe_unused]] const bool kRegistered =
    Services::Register("GameOptions", &GameOptions::ResetForTests, ServiceTier::Game);
}  // namespace

void GameOptions::SetupTailMotion(TailMotion* tail, bool useMaxDistance) {
    TailMotion::Setup(tail, useMaxDistance);
}

}  // namespace shoal
