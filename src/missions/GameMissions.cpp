#include "missions/GameMissions.h"

#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered =
    Services::Register("GameMissions", &GameMissions::ResetForTests, ServiceTier::Game);
}  // namespace

void GameMissions::Init() {
    _initialised = true;
}

void GameMissions::ResetValues() {
    _values.clear();
}

void GameMissions::AddValue(std::string_view key, int amount) {
    auto it = _values.find(key);
    if (it == _values.end()) it = _values.emplace(std::string(key), 0).first;
    it->second += amount;
}

int GameMissions::Value(std::string_view key) {
    auto it = _values.find(key);
    return it == _values.end() ? 0 : it->second;
}

void GameMissions::ResetForTests() {
    _values.clear();
    _initialised = false;
}

}  // namespace shoal
