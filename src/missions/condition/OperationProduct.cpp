/*
 * Multiplies nodes read in order. The constructor takes over a nested product's inputs, sharing
 * the nodes, so a chain stays one flat list. With no inputs the result is 1.
 */
#include "missions/condition/OperationProduct.h"

namespace shoal {

OperationProduct::OperationProduct(const std::vector<NumberNode>& nodes) {
    inputs.reserve(nodes.size());
    for (const NumberNode& node : nodes) {
        if (const auto* product = dynamic_cast<const OperationProduct*>(node.get())) {
            inputs.insert(inputs.end(), product->inputs.begin(), product->inputs.end());
        } else {
            inputs.push_back(node);
        }
    }
}

double OperationProduct::GetNumber() const {
    double product = 1.0;
    for (const NumberNode& input : inputs) product *= input->GetNumber();
    return product;
}

}  // namespace shoal
