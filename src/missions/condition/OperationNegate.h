/*
 * Flips the sign of its input; the parser turns subtraction into a sum with such nodes.
 */
#pragma once

#include "missions/condition/INumberProvider.h"

namespace shoal {

class OperationNegate : public INumberProvider {
public:
    explicit OperationNegate(NumberNode node) : input(std::move(node)) {}
    double GetNumber() const override { return -input->GetNumber(); }

    NumberNode input;
};

}  // namespace shoal
