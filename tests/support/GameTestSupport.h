#pragma once

#include "flow/GameBase.h"
#include "game/GameHooks.h"
#include "missions/GameMissions.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/EngineTestSupport.h"

namespace shoal::test {

// The engine and the game's services as at the start of a run.
inline void ResetGame() {
    Services::ResetAll();
}

}  // namespace shoal::test
