#pragma once

#include <memory>
#include <string_view>

namespace shoal {

class Parser;
class ValueProvider;

// Turns the text of a curly-brace command into a value. The game registers none; the hook stays
// so tools can add commands without touching the parser.
class ICommandParser {
public:
    virtual ~ICommandParser() = default;
    // True when this handler took the command; aResult then holds its value.
    virtual bool Parse(Parser& aParser, std::string_view aCommand, std::shared_ptr<ValueProvider>& aResult) = 0;
};

}  // namespace shoal
