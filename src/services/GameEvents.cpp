#include "services/GameEvents.h"

#include "platform/Log.h"

namespace shoal {

void GameEvents::Init() {
    Log::Message("[events] init");
}

void GameEvents::LevelStart() {
    ++_levelStarts;
}

}  // namespace shoal
