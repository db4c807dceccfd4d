/*
 * Lets a truth value take part in arithmetic: a true node counts as 1 and a false one as 0.
 */
#pragma once

#include "missions/condition/ILogicResult.h"
#include "missions/condition/INumberProvider.h"

namespace shoal {

class BoolToNumber : public INumberProvider {
public:
    explicit BoolToNumber(LogicNode node) : val(std::move(node)) {}
    double GetNumber() const override { return val->GetResult() ? 1.0 : 0.0; }

    LogicNode val;
};

}  // namespace shoal
