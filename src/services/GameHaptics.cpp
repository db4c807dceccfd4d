#include "services/GameHaptics.h"

#include "platform/Audio.h"
#include "services/GameSounds.h"

namespace shoal {
namespace {

// No state of its own, so one serves every run.
GameHaptics kHaptics;

}  // namespace

void GameHaptics::LightImpact() {
    Audio::Rumble().Rumble(kLightStrength, kLightMilliseconds);
}

void GameHaptics::SoftImpact() {
    Audio::Rumble().Rumble(kSoftStrength, kSoftMilliseconds);
}

void GameHaptics::PlayTapSound() {
    GameSounds::PlayTap();
}

void GameHaptics::Install() {
    GameHooks hooks = GameHooks::Current();
    hooks.haptics = &kHaptics;
    GameHooks::Install(hooks);
}

}  // namespace shoal
