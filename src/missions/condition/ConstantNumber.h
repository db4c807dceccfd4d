/*
 * Wraps a fixed number as a tree node; the parser makes one for each numeric literal it reads.
 */
#pragma once

#include "missions/condition/INumberProvider.h"

namespace shoal {

class ConstantNumber : public INumberProvider {
public:
    explicit ConstantNumber(double value) : constantValue(value) {}
    double GetNumber() const override { return constantValue; }

    double constantValue;
};

}  // namespace shoal
