#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "missions/condition/CustomFunction.h"
#include "missions/condition/ICommandParser.h"
#include "missions/condition/ParameterList.h"
#include "missions/condition/ParseBudget.h"
#include "missions/condition/ValueProvider.h"

namespace shoal {

class Parser;

// The text rewriting of a parse: bracketed parts and curly-brace commands are cut out into
// stores and replaced by tokens "$B<index>;" and "$C<index>;", so each level of the parse only
// sees operators of its own level. Also holds the functions a condition may call.
//
// The stores are emptied at the start of every top-level parse: tokens only mean something
// within the parse that made them, and this keeps memory proportional to one text.
class ParsingContext {
public:
    explicit ParsingContext(bool aAddMathMethods = true);
    virtual ~ParsingContext() = default;
    ParsingContext(const ParsingContext&) = delete;
    ParsingContext& operator=(const ParsingContext&) = delete;

    // The value of a command: the first registered handler that takes it, else an empty value.
    virtual std::shared_ptr<ValueProvider> ParseCommand(Parser& aParser, std::string_view aCommand);
    // Trims the text and replaces its top-level commands, then its top-level brackets, by tokens.
    // The result stays valid until the next top-level parse.
    virtual std::string_view Preprocess(Parser& aParser, std::string_view aExpression);

    // Replace the span opening at aIndex, appending its token to aOut; return the index after it.
    std::size_t SubstitudeBracket(std::string_view aExpression, std::size_t aIndex, std::string& aOut);
    std::size_t SubstitudeCommand(Parser& aParser, std::string_view aExpression, std::size_t aIndex, std::string& aOut);

    // Reads the first token of a text. False (type 0, index -1) when there is none; throws
    // ParseException when a token is malformed.
    static bool ParseToken(std::string_view aExpression, char& aTokenType, int& aIndex);
    // The stored text of a "$B" token, or none.
    std::optional<std::string_view> GetBracket(std::string_view aExpression) const;
    // The stored value of a "$C" token, or null.
    std::shared_ptr<ValueProvider> GetCommand(std::string_view aExpression) const;

    const ConditionFunction* GetFunction(std::string_view fName) const;
    // Adds a function, or replaces the one of that name.
    void AddFunction(std::string aName, ConditionFunction aFunc);
    void AddCommandParser(std::shared_ptr<ICommandParser> aHandler);
    void AddMathFunctions();

    // Index of the bracket that closes the one at aStart, or -1.
    static std::ptrdiff_t FindClosingBracket(std::string_view aText, std::size_t aStart, char aOpen, char aClose);

    const std::vector<std::string_view>& BracketHeap() const { return m_BracketHeap; }
    const std::vector<std::shared_ptr<ValueProvider>>& Commands() const { return m_Commands; }

    // Top-level parse bookkeeping, driven by Parser. BeginParse returns the text to parse: a
    // copy owned by this context for a top-level parse, the text itself for a nested one.
    std::string_view BeginParse(std::string_view aExpression);
    void EndParse() { --m_ActiveParses; }
    ParseBudget& Budget() { return m_Budget; }

private:
    std::string_view Keep(std::string&& rewritten);

    std::vector<std::string_view> m_BracketHeap;
    std::vector<std::shared_ptr<ValueProvider>> m_Commands;
    std::vector<std::shared_ptr<ICommandParser>> m_CommandParser;
    std::map<std::string, ConditionFunction, std::less<>> m_Functions;

    // The texts the heap entries point into, alive for one top-level parse.
    std::string m_Source;
    std::deque<std::string> m_Rewritten;
    ParseBudget m_Budget;
    int m_ActiveParses = 0;
};

}  // namespace shoal
