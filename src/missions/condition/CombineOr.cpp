#include "missions/condition/CombineOr.h"

namespace shoal {

// Stops at the first true input; no inputs at all is false.
bool CombineOr::GetResult() const {
    for (const LogicNode& input : inputs) {
        if (input->GetResult()) return true;
    }
    return false;
}

}  // namespace shoal
