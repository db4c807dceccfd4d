#pragma once

#include <functional>

#include "missions/condition/INumberProvider.h"

namespace shoal {

// Reads a game value afresh on every evaluation. An empty callback reads 0.
class DelegateNumber : public INumberProvider {
public:
    explicit DelegateNumber(std::function<double()> function) : callback(std::move(function)) {}
    double GetNumber() const override { return callback ? callback() : 0.0; }

    std::function<double()> callback;
};

}  // namespace shoal
