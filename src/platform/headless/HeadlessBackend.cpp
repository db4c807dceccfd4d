#include "platform/headless/HeadlessBackend.h"

namespace shoal {

// Input comes from tests, the bot or a replay, which set it between steps.
bool HeadlessBackend::PumpEvents() {
    return true;
}

}  // namespace shoal
