#pragma once

#include <vector>

#include "missions/condition/INumberProvider.h"

namespace shoal {

// The product of its inputs, starting from 1. Nested OperationProduct inputs are flattened into this one.
class OperationProduct : public INumberProvider {
public:
    OperationProduct() = default;
    explicit OperationProduct(const std::vector<NumberNode>& nodes);
    double GetNumber() const override;

    std::vector<NumberNode> inputs;
};

}  // namespace shoal
