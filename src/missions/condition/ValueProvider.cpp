/*
 * Stores one node and reads it either as a number or as a truth value, converting when the node is
 * of the other sort. A Set updates or replaces the node in its own slot first and only then
 * empties the other slot, so a failed allocation leaves the old value readable.
 */
#include "missions/condition/ValueProvider.h"

#include "missions/condition/ConstantBool.h"
#include "missions/condition/ConstantNumber.h"
#include "missions/condition/DelegateBool.h"
#include "missions/condition/DelegateNumber.h"

namespace shoal {

double ValueProvider::GetNumber() const {
    if (m_NumberVal) return m_NumberVal->GetNumber();
    if (m_BoolVal) return m_BoolVal->GetResult() ? 1.0 : 0.0;
    return 0.0;
}

bool ValueProvider::GetResult() const {
    if (m_BoolVal) return m_BoolVal->GetResult();
    // NaN and negative numbers read as false.
    if (m_NumberVal) return m_NumberVal->GetNumber() > 0.0;
    return false;
}

void ValueProvider::Set(bool value) {
    // An empty slot also casts to null, so a first value and a change of kind both take the else
    // branch.
    if (auto* constant = dynamic_cast<ConstantBool*>(m_BoolVal.get())) {
        constant->constantValue = value;
    } else {
        m_BoolVal = std::make_unique<ConstantBool>(value);
    }
    // A number left here would win in GetNumber and hide the new value.
    m_NumberVal.reset();
}

void ValueProvider::Set(double value) {
    if (auto* constant = dynamic_cast<ConstantNumber*>(m_NumberVal.get())) {
        constant->constantValue = value;
    } else {
        m_NumberVal = std::make_unique<ConstantNumber>(value);
    }
    m_BoolVal.reset();
}

void ValueProvider::Set(std::function<bool()> callback) {
    if (auto* delegate = dynamic_cast<DelegateBool*>(m_BoolVal.get())) {
        delegate->callback = std::move(callback);
    } else {
        m_BoolVal = std::make_unique<DelegateBool>(std::move(callback));
    }
    m_NumberVal.reset();
}

void ValueProvider::Set(std::function<double()> callback) {
    if (auto* delegate = dynamic_cast<DelegateNumber*>(m_NumberVal.get())) {
        delegate->callback = std::move(callback);
    } else {
        m_NumberVal = std::make_unique<DelegateNumber>(std::move(callback));
    }
    m_BoolVal.reset();
}

}  // namespace shoal
