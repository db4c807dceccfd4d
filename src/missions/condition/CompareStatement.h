#pragma once

#include "missions/condition/ILogicResult.h"
#include "missions/condition/INumberProvider.h"

namespace shoal {

// Base of the comparisons: evaluates op1, then op2, and compares exactly (no tolerance).
class CompareStatement : public ILogicResult {
public:
    CompareStatement(NumberNode left, NumberNode right) : op1(std::move(left)), op2(std::move(right)) {}
    bool GetResult() const override;
    virtual bool Compare(double aOp1, double aOp2) const = 0;

    NumberNode op1;
    NumberNode op2;
};

}  // namespace shoal
