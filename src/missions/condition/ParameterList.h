#pragma once

#include <vector>

#include "missions/condition/INumberProvider.h"

namespace shoal {

// The arguments of a function call. Reading past the end gives 0, so a missing argument is 0.
class ParameterList : public INumberProvider {
public:
    ParameterList() = default;
    explicit ParameterList(NumberNode first);

    // The first argument, or 0 when there is none.
    double GetNumber() const override;
    // Argument i, or 0 when i is outside the list.
    double GetNumber(int i) const;
    bool Exists(int i) const;
    int Count() const { return static_cast<int>(inputs.size()); }
    void Add(NumberNode node) { inputs.push_back(std::move(node)); }

    std::vector<NumberNode> inputs;
};

}  // namespace shoal
