/*
 * Sums nodes read in order. The constructor shares a nested sum's inputs instead of nesting it;
 * one level is enough, as sums built this way are already flat. No inputs give 0.
 */
#include "missions/condition/OperationAdd.h"

namespace shoal {

OperationAdd::OperationAdd(const std::vector<NumberNode>& nodes) {
    inputs.reserve(nodes.size());
    for (const NumberNode& node : nodes) {
        if (const auto* add = dynamic_cast<const OperationAdd*>(node.get())) {
            inputs.insert(inputs.end(), add->inputs.begin(), add->inputs.end());
        } else {
            inputs.push_back(node);
        }
    }
}

double OperationAdd::GetNumber() const {
    double sum = 0.0;
    for (const NumberNode& input : inputs) sum += input->GetNumber();
    return sum;
}

}  // namespace shoal
