// Feeds arbitrary bytes to the condition language as a condition and as a number, then
// evaluates whatever parses. Anything but a ParseException escaping, a sanitizer report, a leak
// or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "missions/condition/ExpressionContext.h"
#include "missions/condition/ParseException.h"
#include "missions/condition/Parser.h"

namespace {

// One parser for the whole run, as in the game, so state carried between parses is exercised.
shoal::Parser& SharedParser() {
    static shoal::Parser parser;
    return parser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Fresh variables per input: every identifier mentioned stays registered, and random inputs
    // would otherwise grow the game's context without end.
    auto variables = std::make_shared<shoal::ExpressionContext>();
    (*variables)["fish"].Set(600);
    (*variables)["sharks"].Set(1);
    (*variables)["notshark"].Set(true);
    shoal::Parser& parser = SharedParser();
    try {
        const shoal::LogicExpression condition = parser.Parse(text, variables);
        static_cast<void>(condition.GetResult());
    } catch (const shoal::ParseException&) {
    }
    try {
        const shoal::NumberExpression number = parser.ParseNumber(text, variables);
        static_cast<void>(number.GetNumber());
    } catch (const shoal::ParseException&) {
    }
    return 0;
}
