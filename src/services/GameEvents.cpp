#include "services/GameEvents.h"

#include "platform/Log.h"
#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered =
    Services::Register("GameEvents", &GameEvents::ResetForTests, ServiceTier::Game);
struct Reports {
    int levelStarts = 0;
};

Reports& R() {
    return Locator<Reports>::value();
}

}  // namespace

void GameEvents::Init() {
    Log::Message("[events] init");
}

void GameEvents::LevelStart() {
    ++R().levelStarts;
}

int GameEvents::LevelStartsReported() {
    return R().levelStarts;
}

void GameEvents::ResetForTests() {
    Locator<Reports>::reset();
}

}  // namespace shoal
