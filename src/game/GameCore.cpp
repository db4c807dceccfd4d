/*
 * Looks the driver up in a locator slot on each call and falls back to an object with empty
 * methods, so callers need no null check.
 */
#include "game/GameCore.h"

#include "platform/Services.h"

namespace shoal {
namespace {

[[maybe_unused]] const bool kGameCoreResetRegistered =
    Services::Register("GameCore", &GameCore::Reset, ServiceTier::Game);

class NoDriver final : public IGameDriver {
public:
    void DoEatFish(int) override {}
    void DoVibrate() override {}
    void DoVibrateSoft() override {}
    void DoSoundTap() override {}
};

using InstalledDriver = Locator<IGameDriver>;

}  // namespace

IGameDriver& GameCore::Driver() {
    static NoDriver none;
    return InstalledDriver::has_value() ? InstalledDriver::value() : none;
}

// Only the address is kept, so a driver must be uninstalled with nullptr before it is destroyed.
void GameCore::InstallDriver(IGameDriver* driver) {
    if (driver) {
        InstalledDriver::install(*driver);
    } else {
        InstalledDriver::reset();
    }
}

void GameCore::Reset() {
    Pause = true;
    OnFishEated.Clear();
    OnLevelEnd.Clear();
    InstalledDriver::reset();
}

}  // namespace shoal
