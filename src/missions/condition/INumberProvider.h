#pragma once

#include <memory>

namespace shoal {

// A node of a condition tree with a number value.
class INumberProvider {
public:
    virtual ~INumberProvider() = default;
    virtual double GetNumber() const = 0;
};

using NumberNode = std::shared_ptr<INumberProvider>;

}  // namespace shoal
