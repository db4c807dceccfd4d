#include "missions/condition/CompareStatement.h"

namespace shoal {

bool CompareStatement::GetResult() const {
    // Separate statements keep the evaluation order fixed: rand draws in op1 come first.
    const double left = op1->GetNumber();
    const double right = op2->GetNumber();
    return Compare(left, right);
}

}  // namespace shoal
