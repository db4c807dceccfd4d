#pragma once

#include "flow/GameBase.h"
#include "flow/GameHooks.h"
#include "missions/GameMissions.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/EngineTestSupport.h"

namespace shoal::test {

// The engine and the game's static services as at the start of a run.
inline void ResetGame() {
    ResetEngine();
    GameBase::ResetForTests();
    GameOptions::ResetForTests();
    GameConfig::ResetForTests();
    GameMissions::ResetForTests();
    GameHooks::Reset();
}

}  // namespace shoal::test
