#pragma once

#include <vector>

#include "missions/condition/INumberProvider.h"

namespace shoal {

// The sum of its inputs, starting from 0. Nested OperationAdd inputs are flattened into this one.
class OperationAdd : public INumberProvider {
public:
    OperationAdd() = default;
    explicit OperationAdd(const std::vector<NumberNode>& nodes);
    double GetNumber() const override;

    std::vector<NumberNode> inputs;
};

}  // namespace shoal
