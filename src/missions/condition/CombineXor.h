/*
 * Joins condition nodes with exclusive or: three true inputs give true, two or none give false.
 */
#pragma once

#include <vector>

#include "missions/condition/ILogicResult.h"

namespace shoal {

class CombineXor : public ILogicResult {
public:
    CombineXor() = default;
    explicit CombineXor(std::vector<LogicNode> nodes) : inputs(std::move(nodes)) {}
    bool GetResult() const override;

    std::vector<LogicNode> inputs;
};

}  // namespace shoal
