#include "services/GameAds.h"

#include "platform/Log.h"

namespace shoal {

void GameAds::Init() {
    Log::Message("[ads] init");
}

}  // namespace shoal
