/*
 * Rewrites condition text so that curly-brace commands and brackets become short index tokens,
 * keeps what was cut out, and finds it again from a token. BeginParse comes first: for an
 * outermost parse it copies the text and empties the stores. Preprocess then rewrites a text, and
 * GetBracket or GetCommand resolves its tokens. Stored brackets are views into m_Source or
 * m_Rewritten, so those strings must stay put until the next outermost parse. The math functions
 * are registered here as well.
 */
#include "missions/condition/ParsingContext.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "missions/condition/ConditionText.h"
#include "missions/condition/ParseException.h"
#include "platform/Random.h"
#include "platform/Rounding.h"

namespace shoal {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Uniform in [0, 1) with 53 bits; the run-wide source keeps headless runs reproducible.
double UnitDraw() {
    // The 26 high bits placed above 27 low bits make an integer below 2^53, which a double holds
    // exactly, so the scaled result cannot round up to 1.
    const auto high = static_cast<std::uint64_t>(Random::Range(0, 1 << 26));
    const auto low = static_cast<std::uint64_t>(Random::Range(0, 1 << 27));
    return static_cast<double>((high << 27) | low) * 0x1p-53;
}

// Uniform between the bounds, never returning the second one. Bounds may come in either order;
// a NaN or infinite bound has no uniform draw and gives NaN.
double RandomBetween(double first, double second) {
    if (!std::isfinite(first) || !std::isfinite(second)) return kNaN;
    if (first == second) return first;
    const double u = UnitDraw();
    const double span = second - first;
    // The span of two huge bounds of opposite sign overflows; the weighted form does not.
    double result = std::isfinite(span) ? first + span * u : first * (1.0 - u) + second * u;
    const bool ascending = first < second;
    // Rounding can push the result onto the excluded bound; the nearest double on the side of
    // first replaces it. The next line handles rounding past first, which is itself allowed.
    if (ascending ? result >= second : result <= second) result = std::nextafter(second, first);
    if (ascending ? result < first : result > first) result = first;
    return result;
}

// Comparisons with NaN are false, so without the test a NaN in a would be dropped and b returned;
// this way a NaN in either argument shows in the result.
double Smaller(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    return a < b ? a : b;
}

double Larger(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    return a > b ? a : b;
}

// The lower bound wins when the bounds are reversed: tested first, as designers read it.
double Clamp(double value, double lower, double upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

// A non-negative decimal integer, optionally signed and padded with white space. False when it
// does not parse (including overflow).
bool ReadIndex(std::string_view text, int& value) {
    text = detail::Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so demanding a digit here is what rejects "--5" and
    // "+-5".
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (negative) value = -value;
    return true;
}

template <typename Store>
std::size_t Append(Store& store, typename Store::value_type entry) {
    store.push_back(std::move(entry));
    return store.size() - 1;
}

}  // namespace

ParsingContext::ParsingContext(bool aAddMathMethods) {
    if (aAddMathMethods) AddMathFunctions();
}

std::shared_ptr<ValueProvider> ParsingContext::ParseCommand(Parser& aParser, std::string_view aCommand) {
    for (const auto& handler : m_CommandParser) {
        // Fresh for each handler, so a value left by one that declined is not passed to the next.
        std::shared_ptr<ValueProvider> result;
        if (handler->Parse(aParser, aCommand, result)) {
            return result ? result : std::make_shared<ValueProvider>();
        }
    }
    return std::make_shared<ValueProvider>();
}

// Commands go first so that brackets inside them stay with the command. With empty stores, "{a(1)}
// + (b)" becomes "$C0; + (b)" and then "$C0; + $B0;". A command inside brackets also works: "(x +
// {c})" turns into "(x + $C0;)", and the stored bracket text carries the token along.
std::string_view ParsingContext::Preprocess(Parser& aParser, std::string_view aExpression) {
    std::string_view text = detail::Trim(aExpression);
    // One left-to-right pass per kind gives the same tokens as replacing the first opener again
    // and again, without rescanning the whole text for every bracket.
    if (detail::Contains(text, '{')) {
        std::string out;
        std::size_t at = 0;
        for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', at)) {
            out.append(text.substr(at, open - at));
            at = SubstitudeCommand(aParser, text, open, out);
        }
        out.append(text.substr(at));
        text = Keep(std::move(out));
    }
    if (detail::Contains(text, '(')) {
        std::string out;
        std::size_t at = 0;
        for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', at)) {
            out.append(text.substr(at, open - at));
            at = SubstitudeBracket(text, open, out);
        }
        out.append(text.substr(at));
        text = Keep(std::move(out));
    }
    return text;
}

std::size_t ParsingContext::SubstitudeBracket(std::string_view aExpression, std::size_t aIndex, std::string& aOut) {
    const std::ptrdiff_t close = FindClosingBracket(aExpression, aIndex, '(', ')');
    // An empty pair is refused like an unclosed one, but "( )" gets through with a blank as its
    // text.
    if (close < 0 || static_cast<std::size_t>(close) == aIndex + 1) throw ParseException::BracketNotClosed();
    const auto end = static_cast<std::size_t>(close);
    // Untrimmed, nested brackets untouched: they are replaced when this text is parsed in turn.
    const std::size_t index = Append(m_BracketHeap, aExpression.substr(aIndex + 1, end - aIndex - 1));
    fmt::format_to(std::back_inserter(aOut), "$B{};", index);
    return end + 1;
}

std::size_t ParsingContext::SubstitudeCommand(Parser& aParser, std::string_view aExpression, std::size_t aIndex,
                                              std::string& aOut) {
    const std::ptrdiff_t close = FindClosingBracket(aExpression, aIndex, '{', '}');
    if (close < 0 || static_cast<std::size_t>(close) == aIndex + 1) throw ParseException::BracketNotClosed();
    const auto end = static_cast<std::size_t>(close);
    auto command = ParseCommand(aParser, detail::Trim(aExpression.substr(aIndex + 1, end - aIndex - 1)));
    // A handler may run a nested parse that stores commands of its own, so the index is taken only
    // after it has returned; reserving it earlier would point the token at another command.
    const std::size_t index = Append(m_Commands, std::move(command));
    fmt::format_to(std::back_inserter(aOut), "$C{};", index);
    return end + 1;
}

// Reads the number between the first '$' and the first ';', after the type character. In "x +
// $B12;" they sit at 4 and 8, so the two characters from 6 give 12. The type is left for the
// callers to check.
bool ParsingContext::ParseToken(std::string_view aExpression, char& aTokenType, int& aIndex) {
    aTokenType = 0;
    aIndex = -1;
    const std::size_t dollar = aExpression.find('$');
    const std::size_t semicolon = aExpression.find(';');
    // The shortest token, "$B0;", has its ';' at index 3, so an earlier one means there is no
    // token.
    if (dollar == std::string_view::npos || semicolon == std::string_view::npos || semicolon < 3) return false;
    // A ';' before the type character, or a '$' at the very end, is a broken token.
    if (semicolon < dollar + 2) throw ParseException::BadSubstitutionToken();
    int index = -1;
    if (!ReadIndex(aExpression.substr(dollar + 2, semicolon - dollar - 2), index) || index < 0) {
        throw ParseException::BadSubstitutionToken();
    }
    aTokenType = aExpression[dollar + 1];
    aIndex = index;
    return true;
}

// Text around the token is ignored, so "sin$B0;" finds bracket 0. An index beyond the store gives
// none instead of an out-of-range read.
std::optional<std::string_view> ParsingContext::GetBracket(std::string_view aExpression) const {
    char type = 0;
    int index = -1;
    if (!ParseToken(aExpression, type, index) || type != 'B') return std::nullopt;
    if (static_cast<std::size_t>(index) >= m_BracketHeap.size()) return std::nullopt;
    return m_BracketHeap[static_cast<std::size_t>(index)];
}

// The caller shares ownership, so the value outlives the clearing of m_Commands by the next
// outermost parse.
std::shared_ptr<ValueProvider> ParsingContext::GetCommand(std::string_view aExpression) const {
    char type = 0;
    int index = -1;
    if (!ParseToken(aExpression, type, index) || type != 'C') return nullptr;
    if (static_cast<std::size_t>(index) >= m_Commands.size()) return nullptr;
    return m_Commands[static_cast<std::size_t>(index)];
}

// The pointer survives later additions to the map, but replacing the function of that name changes
// what it points to.
const ConditionFunction* ParsingContext::GetFunction(std::string_view fName) const {
    const auto found = m_Functions.find(fName);
    return found == m_Functions.end() ? nullptr : &found->second;
}

void ParsingContext::AddFunction(std::string aName, ConditionFunction aFunc) {
    m_Functions.insert_or_assign(std::move(aName), std::move(aFunc));
}

void ParsingContext::AddCommandParser(std::shared_ptr<ICommandParser> aHandler) {
    // Null handlers are dropped here because ParseCommand calls each one without a test.
    if (aHandler) m_CommandParser.push_back(std::move(aHandler));
}

void ParsingContext::AddMathFunctions() {
    using P = const ParameterList&;
    AddFunction("sin", [](P p) { return std::sin(p.GetNumber(0)); });
    AddFunction("cos", [](P p) { return std::cos(p.GetNumber(0)); });
    AddFunction("tan", [](P p) { return std::tan(p.GetNumber(0)); });
    AddFunction("asin", [](P p) { return std::asin(p.GetNumber(0)); });
    AddFunction("acos", [](P p) { return std::acos(p.GetNumber(0)); });
    AddFunction("atan", [](P p) { return std::atan(p.GetNumber(0)); });
    AddFunction("atan2", [](P p) {
        // Parameters are read in separate statements because C++ leaves the evaluation order of
        // call arguments open; with a rand inside, a different order would change which draw goes
        // where.
        const double y = p.GetNumber(0);
        const double x = p.GetNumber(1);
        return std::atan2(y, x);
    });
    AddFunction("abs", [](P p) { return std::fabs(p.GetNumber(0)); });
    AddFunction("floor", [](P p) { return std::floor(p.GetNumber(0)); });
    AddFunction("ceil", [](P p) { return std::ceil(p.GetNumber(0)); });
    AddFunction("round", [](P p) { return RoundHalfEven(p.GetNumber(0)); });
    AddFunction("min", [](P p) {
        const double a = p.GetNumber(0);
        return Smaller(a, p.GetNumber(1));
    });
    AddFunction("max", [](P p) {
        const double a = p.GetNumber(0);
        return Larger(a, p.GetNumber(1));
    });
    AddFunction("exp", [](P p) { return std::exp(p.GetNumber(0)); });
    AddFunction("ln", [](P p) { return std::log(p.GetNumber(0)); });
    AddFunction("log10", [](P p) { return std::log10(p.GetNumber(0)); });
    AddFunction("sqrt", [](P p) { return std::sqrt(p.GetNumber(0)); });
    AddFunction("pow", [](P p) {
        const double base = p.GetNumber(0);
        return std::pow(base, p.GetNumber(1));
    });
    AddFunction("lerp", [](P p) {
        const double a = p.GetNumber(0);
        const double b = p.GetNumber(1);
        const double t = p.GetNumber(2);
        // The weight is not limited: lerp(10, 20, 1.5) gives 25.
        return a + (b - a) * t;
    });
    AddFunction("rand", [](P p) {
        // One parameter means a range from 0: rand(5) can give 0 but not 5, and rand(-5) lies
        // above -5 up to 0.
        if (p.Count() < 2) return RandomBetween(0.0, p.GetNumber(0));
        const double first = p.GetNumber(0);
        return RandomBetween(first, p.GetNumber(1));
    });
    AddFunction("clamp", [](P p) {
        const double value = p.GetNumber(0);
        const double lower = p.GetNumber(1);
        return Clamp(value, lower, p.GetNumber(2));
    });
    AddFunction("clamp01", [](P p) { return Clamp(p.GetNumber(0), 0.0, 1.0); });
}

std::ptrdiff_t ParsingContext::FindClosingBracket(std::string_view aText, std::size_t aStart, char aOpen, char aClose) {
    // Starting on an opener keeps depth at 1 or more until the match, so the unsigned count cannot
    // wrap. In "(a(b)c)" the ')' at 4 brings depth to 1 and the one at 6 ends the search.
    if (aStart >= aText.size() || aText[aStart] != aOpen) return -1;
    std::size_t depth = 0;
    for (std::size_t i = aStart; i < aText.size(); ++i) {
        if (aText[i] == aOpen) {
            ++depth;
        } else if (aText[i] == aClose && --depth == 0) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// Each call that returns must be matched by one EndParse. A count left above zero would make later
// parses look nested, and the stores would then keep growing.
std::string_view ParsingContext::BeginParse(std::string_view aExpression) {
    if (m_ActiveParses > 0) {
        // A command handler parsing inside a parse: its text must outlive its own call, as the
        // outer parse may still reach the brackets cut from it. Count only once nothing can throw.
        const std::string_view kept = Keep(std::string(aExpression));
        ++m_ActiveParses;
        return kept;
    }
    // Copy first: the text may point into the stores this clears.
    m_Source.assign(aExpression.data(), aExpression.size());
    m_BracketHeap.clear();
    m_Commands.clear();
    m_Rewritten.clear();
    m_Budget.Begin(m_Source.size());
    // Counted last, so a throw above leaves the context ready for another outermost parse.
    ++m_ActiveParses;
    return m_Source;
}

// The returned view relies on the deque: adding at the end leaves existing strings where they are,
// while a vector could move them and break views into short strings stored inline.
std::string_view ParsingContext::Keep(std::string&& rewritten) {
    m_Budget.Store(rewritten.size());
    return m_Rewritten.emplace_back(std::move(rewritten));
}

}  // namespace shoal
