/*
 * Stores call arguments and reads them through one range check, Exists, so a negative or too large
 * index gives 0, not an invalid access.
 */
#include "missions/condition/ParameterList.h"

namespace shoal {

ParameterList::ParameterList(NumberNode first) {
    inputs.push_back(std::move(first));
}

double ParameterList::GetNumber() const {
    return GetNumber(0);
}

double ParameterList::GetNumber(int i) const {
    return Exists(i) ? inputs[static_cast<std::size_t>(i)]->GetNumber() : 0.0;
}

bool ParameterList::Exists(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < inputs.size();
}

}  // namespace shoal
