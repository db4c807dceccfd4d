#include "game/GameCore.h"

#include "platform/Services.h"

namespace shoal {
namespace {

// Nothing reads this constant; initialising it is what registers the reset.
[[maybe_unused]] const bool kResetRegistered = Services::Register("GameCore", &GameCore::Reset, ServiceTier::Game);

class NoDriver final : public IGameDriver {
public:
    void DoEatFish(int) override {}
    void DoVibrate() override {}
    void DoVibrateSoft() override {}
    void DoSoundTap() override {}
};

using Installed = Locator<IGameDriver>;

}  // namespace

IGameDriver& GameCore::Driver() {
    static NoDriver none;
    return Installed::has_value() ? Installed::value() : none;
}

void GameCore::InstallDriver(IGameDriver* driver) {
    if (driver) {
        Installed::install(*driver);
    } else {
        Installed::reset();
    }
}

void GameCore::Reset() {
    Pause = true;
    OnFishEated.Clear();
    OnLevelEnd.Clear();
    Installed::reset();
}

}  // namespace shoal
