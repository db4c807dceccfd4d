#pragma once

#include <functional>
#include <memory>

#include "missions/condition/INumberProvider.h"
#include "missions/condition/ParameterList.h"

namespace shoal {

using ConditionFunction = std::function<double(const ParameterList&)>;

// A call of a registered function; the arguments are read anew on every evaluation.
class CustomFunction : public INumberProvider {
public:
    CustomFunction(ConditionFunction function, std::shared_ptr<ParameterList> parameters)
        : m_Func(std::move(function)), m_Params(std::move(parameters)) {}
    double GetNumber() const override { return m_Func ? m_Func(*m_Params) : 0.0; }

    ConditionFunction m_Func;
    std::shared_ptr<ParameterList> m_Params;
};

}  // namespace shoal
