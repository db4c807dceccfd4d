#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace shoal {

class GameObject;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run backwards
};

// Which of the frame's two clocks drives a tween.
enum class TweenTime {
    Scaled,    // game time
    Unscaled,  // real frame time: screens that keep moving while the game is paused or slowed
};

// A handle to one running tween (or sequence). Tweens live in a pool: a handle outlives its tween
// safely, and every call on a finished or killed tween does nothing. Setters chain:
//
//   Tweens::LocalMove(coin.transform(), {0, 400, 0}, 1).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Setters are meant for the frame the tween is created in: start values are read when the tween
// starts (after its delay), so a tween appended to a sequence starts where the previous one ended.
class Tween {
public:
    Tween() = default;

    // Still running (created and neither completed nor killed).
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops < 0: endless; 0 and 1 both play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(TweenTime time);
    Tween& SetUnscaled() { return SetUpdate(TweenTime::Unscaled); }
    // Kill(target) finds the tween by this; factories set the object they animate.
    Tween& SetTarget(const void* target);
    // Killed (without completing) when this object is destroyed. Factories on transforms and UI
    // elements link their object themselves; number tweens whose setters capture a component
    // should link its object.
    Tween& SetLink(GameObject& object);

    Tween& OnStart(std::function<void()> call);     // once, when the delay has passed
    Tween& OnUpdate(std::function<void()> call);    // after every step that applied a value
    Tween& OnComplete(std::function<void()> call);  // once, when the last loop ends

    void Pause();
    void Play();
    // Jumps to the end (end values, OnStart/OnComplete called as needed) and ends the tween.
    void Complete();
    // Ends the tween; with complete, jumps to the end first.
    void Kill(bool complete = false);

    // One loop, without the delay.
    float Duration() const;
    // Seconds played since the tween was created, the delay included.
    float Elapsed() const;
    int CompletedLoops() const;

    uint32_t index() const { return _index; }
    uint32_t generation() const { return _generation; }

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0: null handle
};

}  // namespace shoal
