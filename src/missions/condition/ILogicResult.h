#pragma once

#include <memory>

namespace shoal {

// A node of a condition tree with a truth value.
class ILogicResult {
public:
    virtual ~ILogicResult() = default;
    virtual bool GetResult() const = 0;
};

// Trees share leaves (variables, command results) with their contexts, so nodes are shared.
using LogicNode = std::shared_ptr<ILogicResult>;

}  // namespace shoal
