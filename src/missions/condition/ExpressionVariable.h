#pragma once

#include <string>

#include "missions/condition/ValueProvider.h"

namespace shoal {

// A named value of an ExpressionContext. Made empty on first mention, so it reads 0 and false.
class ExpressionVariable : public ValueProvider {
public:
    explicit ExpressionVariable(std::string name) : Name(std::move(name)) {}

    std::string Name;
};

}  // namespace shoal
