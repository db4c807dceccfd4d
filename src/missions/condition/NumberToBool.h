#pragma once

#include "missions/condition/ILogicResult.h"
#include "missions/condition/INumberProvider.h"

namespace shoal {

// Positive numbers are true; 0, negatives and NaN are false.
class NumberToBool : public ILogicResult {
public:
    explicit NumberToBool(NumberNode node) : val(std::move(node)) {}
    bool GetResult() const override { return val->GetNumber() > 0.0; }

    NumberNode val;
};

}  // namespace shoal
