/*
 * Keeps named variables as shared objects, so a parsed tree and this map hold the same one and a
 * later Set shows in the tree. Lookup alone creates nothing; GetVariable and operator[] add a
 * missing name.
 */
#include "missions/condition/ExpressionContext.h"

namespace shoal {

ExpressionContext::ExpressionContext(bool aAddDefaultConstants) {
    if (aAddDefaultConstants) AddMathConstants();
}

std::shared_ptr<ExpressionVariable> ExpressionContext::FindVariable(std::string_view aVarName) const {
    const auto found = variables.find(aVarName);
    return found == variables.end() ? nullptr : found->second;
}

std::shared_ptr<ExpressionVariable> ExpressionContext::GetVariable(std::string_view aVarName) {
    auto found = variables.find(aVarName);
    if (found == variables.end()) {
        std::string name(aVarName);
        // The variable copies name here, before the next line moves it into the map key.
        auto variable = std::make_shared<ExpressionVariable>(name);
        found = variables.emplace(std::move(name), std::move(variable)).first;
    }
    return found->second;
}

ExpressionVariable& ExpressionContext::operator[](std::string_view aVarName) {
    // The game writes a dozen variables before every check: skip the shared_ptr copy.
    const auto found = variables.find(aVarName);
    // The reference outlives the temporary pointer from GetVariable because the map keeps its own.
    return found != variables.end() ? *found->second : *GetVariable(aVarName);
}

void ExpressionContext::AddMathConstants() {
    GetVariable("e")->Set(2.718281828459045);
    GetVariable("pi")->Set(3.141592653589793);
    GetVariable("r2d")->Set(57.29577951308232);
    GetVariable("d2r")->Set(0.017453292519943295);
}

}  // namespace shoal
