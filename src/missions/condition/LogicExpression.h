#pragma once

#include <memory>
#include <string_view>

#include "missions/condition/ExpressionContext.h"
#include "missions/condition/ILogicResult.h"

namespace shoal {

// A parsed condition: its tree and the variables it reads. Keeps the context alive, so it may
// outlive the parser that made it.
class LogicExpression : public ILogicResult {
public:
    LogicExpression(LogicNode tree, std::shared_ptr<ExpressionContext> variables)
        : expressionTree(std::move(tree)), context(std::move(variables)) {}

    bool GetResult() const override { return expressionTree->GetResult(); }
    ExpressionContext& Context() const { return *context; }
    // The context's variable of that name, made on first use.
    ExpressionVariable& operator[](std::string_view aVarName) const { return (*context)[aVarName]; }

    LogicNode expressionTree;
    std::shared_ptr<ExpressionContext> context;
};

}  // namespace shoal
