/*
 * Supplies the "<=" test to CompareStatement, which evaluates both operands first; equal operands
 * pass, NaN does not.
 */
#pragma once

#include "missions/condition/CompareStatement.h"

namespace shoal {

class CompareLowerOrEqual : public CompareStatement {
public:
    using CompareStatement::CompareStatement;
    bool Compare(double aOp1, double aOp2) const override { return aOp1 <= aOp2; }
};

}  // namespace shoal
