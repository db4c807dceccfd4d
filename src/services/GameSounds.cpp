/*
 * Plays short named sounds through the audio device and ties the eat sound to the fish-eaten
 * event.
 */
#include "services/GameSounds.h"

#include "game/GameCore.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {

struct EatSoundSubscription {
    bool started = false;
};

void PlayIfSoundOn(const char* name) {
    // The setting is read at each call, so a change counts from the next sound on.
    if (GameOptions::Sound()) Audio::Device().PlaySound(name);
}

}  // namespace

void GameSounds::Start() {
    EatSoundSubscription& s = Locator<EatSoundSubscription>::value();
    // Keeps a second call from adding another handler.
    if (s.started) return;
    s.started = true;
    GameCore::OnFishEated.Subscribe([] { PlayEat(); });
}

void GameSounds::PlayTap() {
    PlayIfSoundOn(kTap);
}

void GameSounds::PlayEat() {
    if (Audio::Device().SoundPlaying(kEat)) return;
    PlayIfSoundOn(kEat);
}

void GameSounds::PlayCoin() {
    PlayIfSoundOn(kCoin);
}

}  // namespace shoal
