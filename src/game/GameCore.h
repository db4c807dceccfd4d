#pragma once

#include "platform/Event.h"

namespace shoal {

// What the parts of the game below the driver call on it. The driver (GameBase) installs itself
// when it starts; until then a stand-in that does nothing answers, so each part runs and is
// tested on its own.
class IGameDriver {
public:
    virtual ~IGameDriver() = default;
    // A fish the player ate: score, coins, the mission counter of its kind, OnFishEated.
    virtual void DoEatFish(int type) = 0;
    virtual void DoVibrate() = 0;
    virtual void DoVibrateSoft() = 0;
    virtual void DoSoundTap() = 0;
};

// The driver's state and events that the whole game shares: the pause flag, the two global
// events, and the way to the driver. GameBase derives from it, so `GameBase::Pause` and
// `GameCore::Pause` are the same flag.
class GameCore {
public:
    static inline bool Pause = true;
    static inline Event<> OnFishEated;
    static inline Event<> OnLevelEnd;

    static IGameDriver& Driver();
    // The caller keeps ownership; nullptr goes back to the stand-in.
    static void InstallDriver(IGameDriver* driver);

    // Pause on, no handlers, no driver: the start of a run.
    static void Reset();
};

}  // namespace shoal
