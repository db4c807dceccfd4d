#include "missions/condition/CombineXor.h"

namespace shoal {

// Parity of the true inputs; every input is evaluated (rand draws happen either way).
bool CombineXor::GetResult() const {
    bool result = false;
    for (const LogicNode& input : inputs) {
        if (input->GetResult()) result = !result;
    }
    return result;
}

}  // namespace shoal
