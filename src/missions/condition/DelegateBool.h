#pragma once

#include <functional>

#include "missions/condition/ILogicResult.h"

namespace shoal {

// Reads a game value afresh on every evaluation. An empty callback reads false.
class DelegateBool : public ILogicResult {
public:
    explicit DelegateBool(std::function<bool()> function) : callback(std::move(function)) {}
    bool GetResult() const override { return callback ? callback() : false; }

    std::function<bool()> callback;
};

}  // namespace shoal
