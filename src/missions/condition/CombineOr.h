/*
 * Joins condition nodes with "or"; order matters, since inputs after the first true one are not
 * evaluated.
 */
#pragma once

#include <vector>

#include "missions/condition/ILogicResult.h"

namespace shoal {

class CombineOr : public ILogicResult {
public:
    CombineOr() = default;
    explicit CombineOr(std::vector<LogicNode> nodes) : inputs(std::move(nodes)) {}
    bool GetResult() const override;

    std::vector<LogicNode> inputs;
};

}  // namespace shoal
