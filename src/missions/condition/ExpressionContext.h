#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "missions/condition/ExpressionVariable.h"

namespace shoal {

// The variables conditions read. Outlives single parses, so a fresh tree reads the latest values;
// a variable once mentioned stays registered. Names are exact and case-sensitive.
class ExpressionContext {
public:
    explicit ExpressionContext(bool aAddDefaultConstants = true);
    virtual ~ExpressionContext() = default;

    // The variable, or null when it was never mentioned.
    virtual std::shared_ptr<ExpressionVariable> FindVariable(std::string_view aVarName) const;
    // The variable, made and registered on first use.
    virtual std::shared_ptr<ExpressionVariable> GetVariable(std::string_view aVarName);
    virtual ExpressionVariable& operator[](std::string_view aVarName);

    // e, pi, r2d and d2r as ordinary (overwritable) variables.
    void AddMathConstants();

    std::map<std::string, std::shared_ptr<ExpressionVariable>, std::less<>> variables;
};

}  // namespace shoal
