#pragma once

#include <string>
#include <vector>

#include "game/GameCore.h"

namespace shoal {

// Where the driver is: splash, menu, playing, or a level that has ended.
enum class DriverState { Splash, Menu, Playing, LevelEnded };
const char* DriverStateName(DriverState state);

// The game's static driver: the game-wide initialisation and the moves between menu, play and end
// of level. The pause flag and the two global events are GameCore's, shared with the parts below. The screen controller
// decides when each runs; the player shark reports eaten fish.
class GameBase : public GameCore {
public:
    static inline bool isVibrate = false;

    static constexpr const char* kAppIdentifier = "io.shoal.game";
    static constexpr const char* kEngineVersion = "shoal-engine 1";

    static void Init();
    // Once per application start; later calls do nothing.
    static void InitGameBase();
    static bool GameBaseInitialised() { return S().initialised; }

    static void DoShowMenu();
    static void DoStartGame();
    static void ResetGameValues();
    static void DoEndGame();
    static void DoBackToMenu();
    // A revived level plays on: the ended level is running again.
    static void DoResumeAfterRevive();
    static void DoEatFish(int type);

    static void DoVibrate();
    static void DoVibrateSoft();
    static void DoSoundTap();

    static DriverState State() { return S().state; }
    // Every state entered this run, in order, without immediate repeats.
    static const std::vector<DriverState>& StatesVisited() { return S().visited; }

    static void ResetForTests();

private:
    static void Enter(DriverState state);

    struct Progress {
        bool initialised = false;
        DriverState state = DriverState::Splash;
        std::vector<DriverState> visited{DriverState::Splash};
    };
    static Progress& S();
};

}  // namespace shoal
