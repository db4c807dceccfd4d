#include "missions/GameMissions.h"

#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered =
    Services::Register("GameMissions", &GameMissions::ResetForTests, ServiceTier::Game);
}  // namespace

GameMissions::State& GameMissions::S() {
    return Locator<State>::value();
}

void GameMissions::Init() {
    S().initialised = true;
}

void GameMissions::ResetValues() {
    S().values.clear();
}

void GameMissions::AddValue(std::string_view key, int amount) {
    auto it = S().values.find(key);
    if (it == S().values.end()) it = S().values.emplace(std::string(key), 0).first;
    it->second += amount;
}

int GameMissions::Value(std::string_view key) {
    auto it = S().values.find(key);
    return it == S().values.end() ? 0 : it->second;
}

void GameMissions::ResetForTests() {
    Locator<State>::reset();
}

}  // namespace shoal
