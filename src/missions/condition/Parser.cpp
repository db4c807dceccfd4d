/*
 * Turns condition text into a tree of nodes by splitting it at its loosest operator and parsing
 * the pieces the same way. Logic reads truth values and Number reads arithmetic; each passes a
 * text it can't read to the other until the recursion budget runs out. The public entries open a
 * ParseSession on the parsing context, which supplies brackets, commands and functions, while
 * variables come from context. The order of the rules is the operator precedence, so moving one
 * changes what existing texts mean. Values are read later, through GetResult and GetNumber.
 */
#include "missions/condition/Parser.h"

#include <charconv>
#include <limits>
#include <vector>

#include "missions/condition/BoolToNumber.h"
#include "missions/condition/CombineAnd.h"
#include "missions/condition/CombineNot.h"
#include "missions/condition/CombineOr.h"
#include "missions/condition/CombineXor.h"
#include "missions/condition/CompareEqual.h"
#include "missions/condition/CompareGreater.h"
#include "missions/condition/CompareGreaterOrEqual.h"
#include "missions/condition/CompareLower.h"
#include "missions/condition/CompareLowerOrEqual.h"
#include "missions/condition/CompareNotEqual.h"
#include "missions/condition/ConditionText.h"
#include "missions/condition/ConstantBool.h"
#include "missions/condition/ConstantNumber.h"
#include "missions/condition/CustomFunction.h"
#include "missions/condition/NumberToBool.h"
#include "missions/condition/OperationAdd.h"
#include "missions/condition/OperationNegate.h"
#include "missions/condition/OperationPower.h"
#include "missions/condition/OperationProduct.h"
#include "missions/condition/OperationReciprocal.h"
#include "missions/condition/ParameterList.h"
#include "missions/condition/ParseException.h"

namespace shoal {
namespace {

using detail::Contains;
using detail::ForEachPiece;
using detail::Trim;

// Unlike std::isdigit, this is defined for negative char values, which the bytes of UTF-8 names
// can have.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a decimal literal too large or too small for a double lies above 1 in magnitude.
bool OverflowsUpward(std::string_view text) {
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    const std::size_t point = mantissa.find('.');
    const std::size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
    // The power of ten of the first significant digit.
    long long magnitude = 0;
    // In "12.5" the first digit has one integer digit after it, giving 1; in "0.01" the 1 at index
    // 3 gives -(3 - 1) = -2.
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.' || mantissa[i] == '0') continue;
        magnitude = i < integerDigits ? static_cast<long long>(integerDigits - i - 1)
                                      : -static_cast<long long>(i - integerDigits);
        break;
    }
    long long exponent = 0;
    bool negative = false;
    if (exponentAt != std::string_view::npos) {
        for (const char c : text.substr(exponentAt + 1)) {
            if (c == '-') negative = true;
            // Digits are dropped once the value reaches 1000000000, so it stays below 10^10 and
            // can't overflow.
            if (IsDigit(c) && exponent < 1000000000) exponent = exponent * 10 + (c - '0');
        }
    }
    // "1e400" gives 0 + 400, above 0, so it counts as too large; "0.01e400" gives -2 + 400, the
    // same side.
    return magnitude + (negative ? -exponent : exponent) > 0;
}

// Decimal digits with an optional '.' fraction and an optional exponent; nothing else.
bool ReadNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." does
    // not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // The whole text must be used up, so "5x" is no number. The scan also keeps out "inf" and
    // "nan", which from_chars would accept.
    if (i != text.size()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unset when the literal is out of range, so infinity or 0 is chosen
    // from the text itself.
    if (error == std::errc::result_out_of_range) {
        value = OverflowsUpward(text) ? std::numeric_limits<double>::infinity() : 0.0;
        return true;
    }
    return error == std::errc() && end == text.data() + text.size();
}

// One top-level parse: owns the text and resets the stores; nested parses share the outer one.
class ParseSession {
public:
    // If BeginParse throws, the destructor does not run, so EndParse is called only for a parse
    // that began.
    ParseSession(ParsingContext& parsing, std::string_view text)
        : m_Parsing(parsing), m_Text(parsing.BeginParse(text)) {}
    ~ParseSession() { m_Parsing.EndParse(); }
    ParseSession(const ParseSession&) = delete;
    ParseSession& operator=(const ParseSession&) = delete;
    std::string_view Text() const { return m_Text; }

private:
    ParsingContext& m_Parsing;
    std::string_view m_Text;
};

// One level of the recursion, counted against the parse's caps.
class ParseStep {
public:
    // Enter raises the depth as its last act, so when it throws, and Leave is therefore not
    // called, the depth is still balanced.
    ParseStep(ParseBudget& budget, std::size_t length) : m_Budget(budget) { m_Budget.Enter(length); }
    ~ParseStep() { m_Budget.Leave(); }
    ParseStep(const ParseStep&) = delete;
    ParseStep& operator=(const ParseStep&) = delete;

private:
    ParseBudget& m_Budget;
};

// Parse with another variable context for one call; the parser's own comes back even on error.
class ContextSwap {
public:
    // A null replacement keeps the parser's own context in place; the destructor then puts back
    // the same one.
    ContextSwap(std::shared_ptr<ExpressionContext>& slot, std::shared_ptr<ExpressionContext> replacement)
        : m_Slot(slot), m_Saved(slot) {
        if (replacement) m_Slot = std::move(replacement);
    }
    ~ContextSwap() { m_Slot = std::move(m_Saved); }
    ContextSwap(const ContextSwap&) = delete;
    ContextSwap& operator=(const ContextSwap&) = delete;

private:
    std::shared_ptr<ExpressionContext>& m_Slot;
    std::shared_ptr<ExpressionContext> m_Saved;
};

// Gives each comparison class a plain function, since a constructor's address can't be stored in
// the kComparisons table.
template <typename Compare>
LogicNode MakeComparison(NumberNode left, NumberNode right) {
    return std::make_shared<Compare>(std::move(left), std::move(right));
}

struct ComparisonOperator {
    std::string_view symbol;
    LogicNode (*make)(NumberNode, NumberNode);
};

// Two-character operators first, so ">=" is never read as ">".
constexpr ComparisonOperator kComparisons[] = {
    {"==", &MakeComparison<CompareEqual>},          {"!=", &MakeComparison<CompareNotEqual>},
    {">=", &MakeComparison<CompareGreaterOrEqual>}, {">", &MakeComparison<CompareGreater>},
    {"<=", &MakeComparison<CompareLowerOrEqual>},   {"<", &MakeComparison<CompareLower>},
};

}  // namespace

Parser::Parser()
    : m_ParsingContext(std::make_shared<shoal::ParsingContext>(true)),
      context(std::make_shared<shoal::ExpressionContext>(true)) {}

// A null argument gets a fresh parsing context. Parsers may share a parsing context, yet each
// starts with its own variables.
Parser::Parser(std::shared_ptr<shoal::ParsingContext> aParsingContext)
    : m_ParsingContext(aParsingContext ? std::move(aParsingContext) : std::make_shared<shoal::ParsingContext>(true)),
      context(std::make_shared<shoal::ExpressionContext>(true)) {}

LogicExpression Parser::Parse(std::string_view aExpressionString, std::shared_ptr<shoal::ExpressionContext> aContext) {
    const ContextSwap swap(context, std::move(aContext));
    // This copy keeps the parsing context alive until the session, declared after it and so
    // destroyed first, has called EndParse.
    const std::shared_ptr<shoal::ParsingContext> parsing = m_ParsingContext;
    const ParseSession session(*parsing, aExpressionString);
    LogicNode root = Logic(session.Text(), kRecursionBudget);
    // Built before swap restores the old context, so the result holds the context this parse used.
    return LogicExpression(std::move(root), context);
}

NumberExpression Parser::ParseNumber(std::string_view aExpressionString,
                                     std::shared_ptr<shoal::ExpressionContext> aContext) {
    const ContextSwap swap(context, std::move(aContext));
    const std::shared_ptr<shoal::ParsingContext> parsing = m_ParsingContext;
    const ParseSession session(*parsing, aExpressionString);
    NumberNode root = Number(session.Text(), kRecursionBudget);
    return NumberExpression(std::move(root), context);
}

// Returns the bare tree without its context. Names resolve in the parser's current context,
// including one that an outer Parse has swapped in.
LogicNode Parser::ParseLogicResult(std::string_view aExpression, int aMaxRecursion) {
    const std::shared_ptr<shoal::ParsingContext> parsing = m_ParsingContext;
    const ParseSession session(*parsing, aExpression);
    return Logic(session.Text(), aMaxRecursion);
}

NumberNode Parser::ParseNumber(std::string_view aExpression, int aMaxRecursion) {
    const std::shared_ptr<shoal::ParsingContext> parsing = m_ParsingContext;
    const ParseSession session(*parsing, aExpression);
    return Number(session.Text(), aMaxRecursion);
}

// Checks only the first character and the absence of spaces, so callers must try operators,
// brackets and commands first.
bool Parser::ValidIdentifier(std::string_view aExpression) {
    const std::string_view text = Trim(aExpression);
    if (text.empty() || Contains(text, ' ')) return false;
    const char first = text.front();
    return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
}

// The logic rules, first match wins: or, xor, and, one comparison, not, keyword, bracket,
// command, variable, and else a retry as a number while the budget lasts.
LogicNode Parser::Logic(std::string_view expression, int maxRecursion) {
    // Entered before any other work and held until return, so nested calls are counted on top of
    // this one.
    const ParseStep step(m_ParsingContext->Budget(), expression.size());
    const std::string_view text = Trim(m_ParsingContext->Preprocess(*this, expression));
    const int next = maxRecursion - 1;

    // The loosest operator is split first: "a or b and c" becomes "a" or "b and c".
    if (LogicNode node = SplitLogic<CombineOr>(text, " or ", "||", next)) return node;
    // Outside brackets "^" means xor here but power in Number, so "(2^3) > 5" needs its brackets
    // to compare 8 with 5.
    if (LogicNode node = SplitLogic<CombineXor>(text, " xor ", "^", next)) return node;
    if (LogicNode node = SplitLogic<CombineAnd>(text, " and ", "&&", next)) return node;
    // Comes before "not", which therefore binds tighter: "not 2 == 3" compares 0 with 3 and is
    // false.
    if (LogicNode node = Comparison(text, next)) return node;
    if (text.starts_with("not ")) return std::make_shared<CombineNot>(Logic(text.substr(4), next));
    if (text.starts_with("!")) return std::make_shared<CombineNot>(Logic(text.substr(1), next));
    // Matched before names, because "true" also passes ValidIdentifier and would become a
    // variable. The match is case-sensitive.
    if (text == "true") return std::make_shared<ConstantBool>(true);
    if (text == "false") return std::make_shared<ConstantBool>(false);
    if (const auto inner = m_ParsingContext->GetBracket(text)) return Logic(*inner, next);
    if (auto command = m_ParsingContext->GetCommand(text)) return command;
    // An unknown name is no error: it is registered here and reads false until something sets it.
    if (ValidIdentifier(text)) return context->GetVariable(Trim(text));
    // Every level lowers the budget, but only the retry tests it. A text such as "7 apples", which
    // neither side can read, goes back and forth until it stops here.
    if (next < 1) throw ParseException::UnexpectedEnd();
    return std::make_shared<NumberToBool>(Number(text, next));
}

// The number rules, first match wins: argument comma, +, -, *, /, ^, function call, bracket,
// command, literal, variable, and else a retry as a logic expression while the budget lasts.
NumberNode Parser::Number(std::string_view expression, int maxRecursion) {
    const ParseStep step(m_ParsingContext->Budget(), expression.size());
    const std::string_view text = Trim(m_ParsingContext->Preprocess(*this, expression));
    const int next = maxRecursion - 1;

    // Operators come before literals and names, so the later rules see only single terms.
    if (NumberNode node = SplitNumber(text, next)) return node;
    if (NumberNode node = FunctionCall(text, next)) return node;
    if (const auto inner = m_ParsingContext->GetBracket(text)) return Number(*inner, next);
    if (auto command = m_ParsingContext->GetCommand(text)) return command;
    double value = 0.0;
    if (ReadNumber(text, value)) return std::make_shared<ConstantNumber>(value);
    if (ValidIdentifier(text)) return context->GetVariable(Trim(text));
    if (next < 1) throw ParseException::UnexpectedEnd();
    return std::make_shared<BoolToNumber>(Logic(text, next));
}

// Returns null when the operator is absent, which sends Logic on to its next rule.
template <typename Combine>
LogicNode Parser::SplitLogic(std::string_view text, std::string_view word, std::string_view symbol, int next) {
    // The word form needs its spaces, so a name like "floor" is not cut. If both forms occur, the
    // word is split first and the symbol when the pieces are parsed.
    const std::string_view separator = Contains(text, word) ? word : (Contains(text, symbol) ? symbol : "");
    if (separator.empty()) return nullptr;
    std::vector<LogicNode> nodes;
    nodes.reserve(detail::CountPieces(text, separator));
    ForEachPiece(text, separator, [&](std::string_view piece) {
        piece = Trim(piece);
        // Blank pieces are skipped, so "a ||" is just a; if none remain, the combiner gets no
        // inputs and gives its empty result.
        if (!piece.empty()) nodes.push_back(Logic(piece, next));
    });
    if (nodes.size() == 1) return std::move(nodes.front());
    return std::make_shared<Combine>(std::move(nodes));
}

// Splits at the first symbol in table order, not text order. "1 < 2 == 1" is split at "==", the
// left side is retried as logic and counts as 1, and the result is true.
LogicNode Parser::Comparison(std::string_view text, int next) {
    for (const ComparisonOperator& comparison : kComparisons) {
        if (!Contains(text, comparison.symbol)) continue;
        // Only truly empty pieces drop out; a blank piece between two operators still counts.
        std::string_view sides[2];
        std::size_t count = 0;
        ForEachPiece(text, comparison.symbol, [&](std::string_view piece) {
            if (piece.empty()) return;
            // Counting goes on past two without storing, so the array is not overrun and "1 < 2 <
            // 3" is still rejected below.
            if (count < 2) sides[count] = piece;
            ++count;
        });
        if (count != 2) throw ParseException::OperatorNeedsTwoSides(comparison.symbol);
        NumberNode left = Number(Trim(sides[0]), next);
        NumberNode right = Number(Trim(sides[1]), next);
        return comparison.make(std::move(left), std::move(right));
    }
    return nullptr;
}

NumberNode Parser::SplitNumber(std::string_view text, int next) {
    // Blank arguments are dropped and later ones move up: "1,,2" holds 1 and 2 at indexes 0 and 1.
    if (Contains(text, ',')) {
        auto list = std::make_shared<ParameterList>();
        ForEachPiece(text, ",", [&](std::string_view piece) {
            piece = Trim(piece);
            if (!piece.empty()) list->Add(Number(piece, next));
        });
        // One remaining argument is returned as a plain number; FunctionCall wraps it again when
        // it needs a list.
        if (list->Count() == 1) return list->inputs.front();
        return list;
    }
    std::vector<NumberNode> nodes;
    // Must come before "-": "10 - 4 + 1" splits into "10 - 4" and "1", giving 7, while splitting
    // at "-" first would subtract the whole of "4 + 1" and give 5.
    if (Contains(text, '+')) {
        ForEachPiece(text, "+", [&](std::string_view piece) {
            piece = Trim(piece);
            if (!piece.empty()) nodes.push_back(Number(piece, next));
        });
        if (nodes.size() == 1) return std::move(nodes.front());
        return std::make_shared<OperationAdd>(nodes);
    }
    if (Contains(text, '-')) {
        // The first piece is taken as it is, every later one negated: "-5" is 5 negated.
        bool first = true;
        ForEachPiece(text, "-", [&](std::string_view piece) {
            piece = Trim(piece);
            if (!piece.empty()) {
                NumberNode node = Number(piece, next);
                nodes.push_back(first ? std::move(node) : std::make_shared<OperationNegate>(std::move(node)));
            }
            // Cleared after a blank piece too; otherwise the 5 in "-5" would count as the first
            // piece and stay positive.
            first = false;
        });
        if (nodes.size() == 1) return std::move(nodes.front());
        return std::make_shared<OperationAdd>(nodes);
    }
    // Must come before "/": "8 / 2 * 4" is "8 / 2" times 4, or 16; splitting at "/" first would
    // divide by 8 and give 1.
    if (Contains(text, '*')) {
        // Empty factors are parsed too, and fail: "2 * -3" is split at '-' before '*' is seen.
        ForEachPiece(text, "*", [&](std::string_view piece) { nodes.push_back(Number(piece, next)); });
        if (nodes.size() == 1) return std::move(nodes.front());
        return std::make_shared<OperationProduct>(nodes);
    }
    // Later pieces become reciprocals in one product, so chains group to the left: "8 / 2 / 4" is
    // 8 * 0.5 * 0.25 = 1.
    if (Contains(text, '/')) {
        bool first = true;
        ForEachPiece(text, "/", [&](std::string_view piece) {
            piece = Trim(piece);
            if (!piece.empty()) {
                NumberNode node = Number(piece, next);
                nodes.push_back(first ? std::move(node) : std::make_shared<OperationReciprocal>(std::move(node)));
            }
            first = false;
        });
        return std::make_shared<OperationProduct>(nodes);
    }
    // The tightest operator comes last, so "-2^2" is -(2^2) = -4, and "2^3^2" is 2^9 = 512.
    if (const std::size_t caret = text.find('^'); caret != std::string_view::npos) {
        // Everything after the first '^' is the exponent, so chains group to the right.
        NumberNode base = Number(text.substr(0, caret), next);
        NumberNode exponent = Number(text.substr(caret + 1), next);
        return std::make_shared<OperationPower>(std::move(base), std::move(exponent));
    }
    return nullptr;
}

// Runs after the operator rules, on a name followed by a bracket token. A token at the very start
// has no name before it and is left to the bracket rule.
NumberNode Parser::FunctionCall(std::string_view text, int next) {
    const std::size_t token = text.find("$B");
    if (token == std::string_view::npos || token < 1) return nullptr;
    // An unknown name is no error: the bracket is then read on its own.
    const ConditionFunction* function = m_ParsingContext->GetFunction(Trim(text.substr(0, token)));
    if (function == nullptr) return nullptr;
    const auto inner = m_ParsingContext->GetBracket(text.substr(token));
    if (!inner) throw ParseException::BadSubstitutionToken();
    NumberNode arguments = Number(*inner, next);
    // An argument text with commas already arrives as a ParameterList and is used directly; any
    // other node becomes the sole argument of a new list.
    auto parameters = std::dynamic_pointer_cast<ParameterList>(arguments);
    if (!parameters) parameters = std::make_shared<ParameterList>(std::move(arguments));
    // The function object is copied into the node, so the tree does not depend on the pointer from
    // GetFunction staying valid.
    return std::make_shared<CustomFunction>(*function, std::move(parameters));
}

}  // namespace shoal
