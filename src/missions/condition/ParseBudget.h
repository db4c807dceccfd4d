#pragma once

#include <cstddef>

namespace shoal {

// Bounds one top-level parse so that no text, however hostile, can exhaust the stack, the heap
// or the frame: nesting depth is capped outright, and the number of parse steps, the text they
// scan and the rewritten text they keep are capped in proportion to the length of the input.
// Honest conditions stay far below every cap.
class ParseBudget {
public:
    static constexpr int kMaxDepth = 256;

    // Starts a top-level parse of a text of this length.
    void Begin(std::size_t textLength);
    // One nested parse step over a text of this length; throws ParseException past a cap.
    void Enter(std::size_t textLength);
    void Leave() { --m_Depth; }
    // Rewritten text kept until the parse ends; throws ParseException past the cap.
    void Store(std::size_t bytes);

    int Depth() const { return m_Depth; }
    std::size_t Steps() const { return m_Steps; }
    std::size_t Scanned() const { return m_Scanned; }
    std::size_t Stored() const { return m_Stored; }

private:
    int m_Depth = 0;
    std::size_t m_Steps = 0;
    std::size_t m_MaxSteps = 0;
    std::size_t m_Scanned = 0;
    std::size_t m_MaxScanned = 0;
    std::size_t m_Stored = 0;
    std::size_t m_MaxStored = 0;
};

}  // namespace shoal
