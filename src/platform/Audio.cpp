/*
 * Keeps one pointer to the audio in use and one to the rumble in use, both starting at silent
 * objects in the same slot. Device and Rumble dereference them unchecked, which works because
 * installing null puts the silent object back.
 */
#include "platform/Audio.h"

#include "platform/Services.h"
#include "platform/SilentAudio.h"

namespace shoal {
namespace {

// The stand-ins live with the slot, so a reset also forgets what they recorded.
struct AudioInstalled {
    SilentAudio silent;
    SilentRumble silentRumble;
    // Points into this same object, so a copied AudioInstalled would still point at the original's
    // members.
    IAudio* audio = &silent;
    IRumble* rumble = &silentRumble;
};

AudioInstalled& Slot() {
    return Locator<AudioInstalled, ServiceTier::Platform>::value();
}

}  // namespace

IAudio& Audio::Device() {
    return *Slot().audio;
}

IRumble& Audio::Rumble() {
    return *Slot().rumble;
}

void Audio::Install(IAudio* audio) {
    Slot().audio = audio ? audio : &Slot().silent;
}

void Audio::InstallRumble(IRumble* rumble) {
    Slot().rumble = rumble ? rumble : &Slot().silentRumble;
}

void Audio::Uninstall(const IAudio* audio) {
    if (Locator<AudioInstalled, ServiceTier::Platform>::has_value() && Slot().audio == audio) Install(nullptr);
}

void Audio::UninstallRumble(const IRumble* rumble) {
    if (Locator<AudioInstalled, ServiceTier::Platform>::has_value() && Slot().rumble == rumble) InstallRumble(nullptr);
}

}  // namespace shoal
