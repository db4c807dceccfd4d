#pragma once

#include "missions/condition/INumberProvider.h"

namespace shoal {

// 1 / input; a zero input gives infinity, never an error.
class OperationReciprocal : public INumberProvider {
public:
    explicit OperationReciprocal(NumberNode node) : input(std::move(node)) {}
    double GetNumber() const override { return 1.0 / input->GetNumber(); }

    NumberNode input;
};

}  // namespace shoal
