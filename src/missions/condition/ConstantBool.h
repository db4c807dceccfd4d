/*
 * Wraps a fixed truth value as a condition node, so "true" and "false" fit into a tree.
 */
#pragma once

#include "missions/condition/ILogicResult.h"

namespace shoal {

class ConstantBool : public ILogicResult {
public:
    explicit ConstantBool(bool value) : constantValue(value) {}
    bool GetResult() const override { return constantValue; }

    bool constantValue;
};

}  // namespace shoal
