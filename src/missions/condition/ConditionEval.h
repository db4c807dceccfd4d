#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace shoal {

// The designers' check of a condition text (shoal --eval): sets the given variables, prints the
// truth value and the number value on one line each, or the parse error. Returns 0, or 1 when
// the text does not parse.
int RunEvalMode(const std::string& condition, const std::vector<std::pair<std::string, double>>& vars,
                std::ostream& out, std::ostream& err);

}  // namespace shoal
