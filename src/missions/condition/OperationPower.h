/*
 * Raises one node's value to another's; a negative base with a fractional exponent gives NaN.
 */
#pragma once

#include <cmath>

#include "missions/condition/INumberProvider.h"

namespace shoal {

class OperationPower : public INumberProvider {
public:
    OperationPower(NumberNode base, NumberNode exponent) : value(std::move(base)), power(std::move(exponent)) {}
    double GetNumber() const override;

    NumberNode value;
    NumberNode power;
};

inline double OperationPower::GetNumber() const {
    // Separate statements fix the order, base first, as argument order inside a call is
    // unspecified.
    const double base = value->GetNumber();
    const double exponent = power->GetNumber();
    return std::pow(base, exponent);
}

}  // namespace shoal
