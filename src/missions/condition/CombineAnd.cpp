#include "missions/condition/CombineAnd.h"

namespace shoal {

// Stops at the first false input; no inputs at all is true.
bool CombineAnd::GetResult() const {
    for (const LogicNode& input : inputs) {
        if (!input->GetResult()) return false;
    }
    return true;
}

}  // namespace shoal
