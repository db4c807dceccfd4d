/*
 * Inverts another condition node, asking it anew on each call; the input must not be null.
 */
#pragma once

#include "missions/condition/ILogicResult.h"

namespace shoal {

class CombineNot : public ILogicResult {
public:
    explicit CombineNot(LogicNode node) : input(std::move(node)) {}
    bool GetResult() const override { return !input->GetResult(); }

    LogicNode input;
};

}  // namespace shoal
