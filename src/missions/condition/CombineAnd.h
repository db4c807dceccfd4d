/*
 * Joins any number of condition nodes with "and"; their order in inputs is the order of
 * evaluation.
 */
#pragma once

#include <vector>

#include "missions/condition/ILogicResult.h"

namespace shoal {

class CombineAnd : public ILogicResult {
public:
    CombineAnd() = default;
    explicit CombineAnd(std::vector<LogicNode> nodes) : inputs(std::move(nodes)) {}
    bool GetResult() const override;

    std::vector<LogicNode> inputs;
};

}  // namespace shoal
