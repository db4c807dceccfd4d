#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace shoal {

// A timeline of tweens played as one tween: it has its own delay, loops, easing-free time and
// callbacks, and a tween added to it is driven by it alone (its own delay counts, endless loops
// play once). Add everything in the frame the sequence is created.
//
//   auto s = Tweens::NewSequence();
//   s.Append(UiTweens::Fade(oldPanel, 0, 0.3f).OnComplete(hideAll));
//   s.Append(UiTweens::Fade(newPanel, 1, 0.7f).OnStart(showNew));
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the start of the last appended (or inserted) tween.
    Sequence& Join(Tween tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    // An empty stretch at the end.
    Sequence& AppendInterval(float seconds);
    // Shifts everything already added back by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float time, std::function<void()> call);

private:
    friend class Tweens;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace shoal
