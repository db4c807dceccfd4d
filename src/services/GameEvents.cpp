#include "services/GameEvents.h"

#include "platform/Log.h"
#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered =
    Services::Register("GameEvents", &GameEvents::ResetForTests, ServiceTier::Game);
}  // namespace

void GameEvents::Init() {
    Log::Message("[events] init");
}

void GameEvents::LevelStart() {
    ++_levelStarts;
}

}  // namespace shoal
