#include "missions/condition/ParseBudget.h"

#include <limits>

#include "missions/condition/ParseException.h"

namespace shoal {
namespace {

// Slack so that very short texts get room for their few steps.
constexpr std::size_t kSlack = 64;
// An honest text needs a few steps per character (split, retry as the other kind, atom).
constexpr std::size_t kStepsPerChar = 16;
// Tokens "$B12;" are longer than the brackets they replace, at most about 4x overall.
constexpr std::size_t kStoredPerChar = 8;
// Every nesting level rescans at most a few times the text; nesting is capped at kMaxDepth.
constexpr std::size_t kScannedPerChar = 4 * (ParseBudget::kMaxDepth + 8);

std::size_t Scaled(std::size_t length, std::size_t factor) {
    const std::size_t limit = std::numeric_limits<std::size_t>::max();
    if (length > limit / factor - kSlack) return limit;
    return (length + kSlack) * factor;
}

}  // namespace

void ParseBudget::Begin(std::size_t textLength) {
    m_Depth = 0;
    m_Steps = 0;
    m_Scanned = 0;
    m_Stored = 0;
    m_MaxSteps = Scaled(textLength, kStepsPerChar);
    m_MaxScanned = Scaled(textLength, kScannedPerChar);
    m_MaxStored = Scaled(textLength, kStoredPerChar);
}

void ParseBudget::Enter(std::size_t textLength) {
    if (m_Depth >= kMaxDepth) throw ParseException::TooDeep(kMaxDepth);
    if (++m_Steps > m_MaxSteps) throw ParseException::TooComplex();
    m_Scanned += textLength + 1;
    if (m_Scanned > m_MaxScanned) throw ParseException::TooComplex();
    ++m_Depth;
}

void ParseBudget::Store(std::size_t bytes) {
    m_Stored += bytes;
    if (m_Stored > m_MaxStored) throw ParseException::TooComplex();
}

}  // namespace shoal
