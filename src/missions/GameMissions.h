#pragma once

#include <map>
#include <string>
#include <string_view>

namespace shoal {

// The game-wide mission service: per-level counters now; the catalogue and the mission check
// arrive with the missions feature and keep this interface.
class GameMissions {
public:
    static constexpr std::string_view KeyFish = "fish";
    static constexpr std::string_view KeyGold = "gold";
    static constexpr std::string_view KeyPower = "power";
    static constexpr std::string_view KeyPuffer = "puffer";
    static constexpr std::string_view KeyCresc = "cresc";
    static constexpr std::string_view KeyEel = "eel";
    static constexpr std::string_view KeyFlounder = "flounder";
    static constexpr std::string_view KeyCoins = "coins";
    static constexpr std::string_view KeyCombo = "combo";
    static constexpr std::string_view KeyLevelCoins = "levelcoins";
    static constexpr std::string_view KeySharks = "sharks";
    static constexpr std::string_view KeyDistance = "distance";

    // Loads the mission catalogue (start-up, after the configuration).
    static void Init();
    static bool Initialised() { return S().initialised; }

    // Per-level counters.
    static void ResetValues();
    static void AddValue(std::string_view key, int amount);
    static int Value(std::string_view key);
    static const std::map<std::string, int, std::less<>>& Values() { return S().values; }

    static void ResetForTests();

private:
    struct State {
        std::map<std::string, int, std::less<>> values;
        bool initialised = false;
    };
    static State& S();
};

}  // namespace shoal
