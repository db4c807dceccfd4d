#pragma once

#include <memory>
#include <string_view>

#include "missions/condition/ExpressionContext.h"
#include "missions/condition/INumberProvider.h"

namespace shoal {

// A parsed number expression: its tree and the variables it reads.
class NumberExpression : public INumberProvider {
public:
    NumberExpression(NumberNode tree, std::shared_ptr<ExpressionContext> variables)
        : expressionTree(std::move(tree)), context(std::move(variables)) {}

    double GetNumber() const override { return expressionTree->GetNumber(); }
    ExpressionContext& Context() const { return *context; }
    // The context's variable of that name, made on first use.
    ExpressionVariable& operator[](std::string_view aVarName) const { return (*context)[aVarName]; }

    NumberNode expressionTree;
    std::shared_ptr<ExpressionContext> context;
};

}  // namespace shoal
