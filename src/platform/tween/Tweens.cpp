/*
 * Runs tweens and sequences out of one shared pool of slots, which handles address by index and
 * generation. Factories allocate a slot and fill it in; Update then moves each top-level tween to
 * a new absolute time through Goto, which handles delay, loops, callbacks and completion and
 * passes the value on to Apply, or to GotoSequence for a sequence. A sequence owns its children
 * and places them with the same Goto, so nesting needs no second code path. Ended tweens are only
 * marked as dying while callbacks may be running, and Collect returns their slots to the free list
 * afterwards.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenLink.h"

namespace shoal {
namespace {
// The initializer does the registering before main's work begins; the variable itself is never
// read.
[[maybe_unused]] const bool kTweensResetRegistered = Services::Register("Tweens", &Tweens::Reset, ServiceTier::Scene);
}  // namespace

namespace {

// Property, Shake, Punch and Jump write through a TweenProperty; Float, Int and Color through
// their own setters. Delay writes nothing but still runs its time and callbacks.
enum class Kind : uint8_t { Property, Float, Int, Color, Delay, Shake, Punch, Jump, Sequence };

// An entry of a sequence's timeline. The child needs no generation beside its index, because an
// owned slot is released only along with its sequence.
struct Item {
    uint32_t child = 0;  // slot index; unused for callbacks
    float time = 0;
    bool callback = false;
    bool fired = false;
    std::function<void()> call;
};

// State of one tween of any kind; each kind uses only some of the fields. target and link are
// compared as addresses and not followed, while object is handed to the property functions, so it
// must live as long as the tween plays.
struct Slot {
    uint32_t generation = 1;
    bool alive = false;
    bool dying = false;  // killed or completed; released once no callback is running
    bool paused = false;
    bool owned = false;  // driven by a sequence
    bool started = false;
    // Kept apart from started: a sequence that loops clears started but leaves this set, so a
    // child replays from the same start value.
    bool captured = false;
    bool completed = false;
    bool hasFrom = false;
    Kind kind = Kind::Delay;
    const void* target = nullptr;
    const GameObject* link = nullptr;

    void* object = nullptr;
    TweenProperty property;
    float4 from{0};
    float4 to{0};
    float4 start{0};
    std::function<float()> floatGet;
    std::function<void(float)> floatSet;
    std::function<void(int)> intSet;
    std::function<Color()> colorGet;
    std::function<void(const Color&)> colorSet;
    int lastInt = 0;
    // Lets the first value through even when it equals the initial lastInt of 0.
    bool intSent = false;

    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // double: endless loops run for hours
    Ease ease = Ease::OutQuad;
    bool easeSet = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TweenTime time = TweenTime::Scaled;
    int completedLoops = 0;

    // Shakes, punches, jumps.
    float3 strength{0};
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    float elasticity = 1;
    float power = 0;
    int jumps = 1;
    uint32_t seed = 0;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Sequences.
    std::vector<Item> items;
    // Where the last tween was placed; Join puts the next one there.
    float lastStart = 0;
    float position = 0;  // within the current loop
    int loop = 0;
};

// Everything the tweens share. active lists indices rather than pointers, and may grow while it is
// being walked, so loops that run callbacks go by position.
struct Pool {
    std::deque<Slot> slots;  // a deque: slots keep their address while callbacks add tweens
    std::vector<uint32_t> free;
    std::vector<uint32_t> active;  // top-level and owned tweens alike, in creation order
    int depth = 0;                 // callbacks may be running: releases wait
    Ease defaultEase = Ease::OutQuad;
    uint32_t seed = 0x9E3779B9u;
};

// Put back by the run-wide reset, which empties the scene (components that kill their tweens as
// they go) before it.
Pool& P() {
    return Locator<Pool, ServiceTier::Scene>::value();
}

// Finds a handle's slot, or null when the slot has been released or reused since. Dying tweens are
// still found, so Duration, Elapsed and CompletedLoops can answer until the slot is collected.
Slot* Get(uint32_t index, uint32_t generation) {
    Pool& p = P();
    if (generation == 0 || index >= p.slots.size()) return nullptr;
    Slot& s = p.slots[index];
    if (!s.alive || s.generation != generation) return nullptr;
    return &s;
}

// As Get, but refuses dying tweens; setters and controls go through here, which makes them do
// nothing once a tween has ended.
Slot* Live(uint32_t index, uint32_t generation) {
    Slot* s = Get(index, generation);
    return s != nullptr && !s->dying ? s : nullptr;
}

// Takes the most recently freed slot, or adds one, and lists it as active. A negative duration
// becomes 0, which finishes on the first step after the delay.
uint32_t Allocate(Kind kind, float duration) {
    Pool& p = P();
    uint32_t index;
    if (!p.free.empty()) {
        index = p.free.back();
        p.free.pop_back();
    } else {
        index = static_cast<uint32_t>(p.slots.size());
        p.slots.emplace_back();
    }
    Slot& s = p.slots[index];
    s.alive = true;
    s.kind = kind;
    s.duration = std::max(0.0f, duration);
    s.ease = p.defaultEase;
    // Each tween draws the next number of a sequence that wraps in 32 bits, so two shakes started
    // together get different seeds.
    p.seed = p.seed * 1664525u + 1013904223u;
    s.seed = p.seed;
    p.active.push_back(index);
    return index;
}

// Frees a slot and, for a sequence, its children first. It leaves the active list alone, so the
// caller has to drop the index from there, as Collect does.
void Release(uint32_t index) {
    Pool& p = P();
    Slot& s = p.slots[index];
    for (Item& item : s.items) {
        if (!item.callback) Release(item.child);
    }
    std::vector<Item> items = std::move(s.items);
    items.clear();
    const uint32_t generation = s.generation + 1;
    s = Slot{};
    s.items = std::move(items);  // keeps its capacity for the next sequence
    // A new generation turns old handles stale. Past the largest value the counter wraps to 0,
    // which means a null handle, so 1 is used instead.
    s.generation = generation == 0 ? 1 : generation;
    p.free.push_back(index);
}

// Releases dying tweens when no callback is running.
void Collect() {
    Pool& p = P();
    if (p.depth > 0) return;
    // First release (a sequence takes its children along), then drop every released index, so
    // no stale index stays behind to be handed out twice.
    for (uint32_t index : p.active) {
        const Slot& s = p.slots[index];
        // Owned children are passed over: their sequence releases them, and doing it here too
        // would put the index on the free list twice.
        if (s.alive && s.dying && !s.owned) Release(index);
    }
    std::erase_if(p.active, [&p](uint32_t index) { return !p.slots[index].alive; });
}

// Holds back releases for a scope that may run callbacks. Scopes nest, and only the end of the
// outermost one collects, since Collect returns while depth is above 0.
struct Depth {
    Depth() { ++P().depth; }
    ~Depth() {
        --P().depth;
        Collect();
    }
};

// Gives -1 for an endless tween, but 1 when a sequence owns it, because a child without an end
// would leave the sequence without a length.
int EffectiveLoops(const Slot& s) {
    if (s.loops < 0) return s.owned ? 1 : -1;
    return std::max(1, s.loops);
}

// Time from creation to the end of the last loop: a delay of 0.5, a duration of 2 and 3 loops give
// 6.5 seconds. An endless tween counts one loop.
float Span(const Slot& s) {
    const int loops = EffectiveLoops(s);
    return s.delay + s.duration * static_cast<float>(std::max(1, loops));
}

// Mixes two numbers into one that looks random yet is the same on every call, so consecutive
// frames of a shake agree on its corners without storing them.
uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a ^ (b * 0x27D4EB2Du);
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Maps the low 24 bits to -1..1; a float holds each 24-bit integer exactly.
float Unit(uint32_t h) {
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2 - 1;
}

// Reads the start value once, when the tween first starts. A Float or Color without a getter uses
// the stored from value instead; a property's get is called without a check, so it has to be set.
void Capture(Slot& s) {
    if (s.captured) return;
    s.captured = true;
    switch (s.kind) {
        case Kind::Property:
        case Kind::Shake:
        case Kind::Punch:
        case Kind::Jump: s.start = s.hasFrom ? s.from : s.property.get(s.object); break;
        case Kind::Float: s.start = float4(s.floatGet ? s.floatGet() : s.from.x, 0, 0, 0); break;
        case Kind::Int: s.start = s.from; break;
        case Kind::Color: s.start = s.colorGet ? s.colorGet() : s.from; break;
        case Kind::Delay:
        case Kind::Sequence: break;
    }
}

// Offset at corner k of a shake, zero at both ends. Signs alternate, and randomness blends from a
// regular swing at 0 to pure noise at 180. With count 10, k 5 and randomness 90, fade is 0.5 and
// the factor is 0.5 * (-0.5 + 0.5 * r), between -0.5 and 0 of the strength.
float3 ShakeOffset(const Slot& s, int k, int count) {
    if (k <= 0 || k >= count) return float3(0);
    const float fade = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count) : 1.0f;
    const float sign = (k % 2 == 0) ? 1.0f : -1.0f;
    const float wobble = std::clamp(s.randomness, 0.0f, 180.0f) / 180.0f;
    float3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        const float r = Unit(Hash(s.seed + static_cast<uint32_t>(axis), static_cast<uint32_t>(k)));
        offset[axis] = s.strength[axis] * fade * (sign * (1 - wobble) + r * wobble);
    }
    return offset;
}

// Frame steps of 1/60 s summed in floats land a hair short of whole seconds.
constexpr float kEndTolerance = 1e-4f;

void Apply(Slot& s, float p);
void GotoSequence(Slot& s, float position, int loop);

// Plays tween `s` to `t` seconds after its creation (delay included).
void Goto(Slot& s, double t) {
    // Stored before the delay test, so waiting tweens move forward too.
    s.elapsed = t;
    if (t < s.delay) return;
    if (!s.started) {
        s.started = true;
        Capture(s);
        if (s.onStart) s.onStart();
        // The callback may have killed this tween, and then no value must be written.
        if (s.dying) return;
    }
    const float local = static_cast<float>(t - s.delay);
    const int loops = EffectiveLoops(s);
    const float d = s.duration;
    bool done = false;
    int loop = 0;
    float pos = d;
    // Without a duration there is no position to divide by, so the tween goes straight to the end
    // of its last loop. An endless one stays there and never completes.
    if (d <= 0) {
        done = loops > 0;
        loop = std::max(0, loops - 1);
    } else if (loops > 0 && local >= d * static_cast<float>(loops) - kEndTolerance) {
        done = true;
        loop = loops - 1;
    } else {
        // With d of 1 and 3 loops, a local time of 1.25 is loop 1 at 0.25; a Yoyo tween runs that
        // loop backwards and shows 0.75.
        loop = static_cast<int>(std::floor(local / d));
        pos = local - static_cast<float>(loop) * d;
    }
    s.completedLoops = done ? loops : loop;
    const bool backwards = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (s.kind == Kind::Sequence) {
        GotoSequence(s, backwards ? d - pos : pos, loop);
    } else {
        const float p = d > 0 ? pos / d : 1.0f;
        Apply(s, backwards ? 1 - p : p);
    }
    if (s.dying) return;
    if (s.onUpdate) s.onUpdate();
    if (done && !s.completed && !s.dying) {
        // Set before the call, so completing the tween again from inside its own callback does not
        // call it twice.
        s.completed = true;
        if (s.onComplete) s.onComplete();
        // An owned tween stays alive after its end, since its sequence may play it again in the
        // next loop.
        if (!s.owned) s.dying = true;
    }
}

// Writes the value for progress p of one loop. Curves that overshoot push the mix past the end
// value on the way.
void Apply(Slot& s, float p) {
    // A shake eases its way along the corners itself, so p is passed through.
    const float e = s.kind == Kind::Shake ? p : Evaluate(s.ease, p);
    switch (s.kind) {
        case Kind::Property: s.property.set(s.object, glm::mix(s.start, s.to, e)); break;
        case Kind::Float:
            if (s.floatSet) s.floatSet(glm::mix(s.start.x, s.to.x, e));
            break;
        case Kind::Color:
            if (s.colorSet) s.colorSet(glm::mix(s.start, s.to, e));
            break;
        case Kind::Int: {
            const int value = static_cast<int>(std::lround(glm::mix(s.start.x, s.to.x, e)));
            // The setter hears only changes: counting from 0 to 3 over many frames calls it once
            // for each new number.
            if (s.intSet && (!s.intSent || value != s.lastInt)) {
                s.intSent = true;
                s.lastInt = value;
                s.intSet(value);
            }
            break;
        }
        case Kind::Shake: {
            // Corners follow vibrato per second: 10 over 0.5 seconds makes 5. At least 2 are kept,
            // as a single one would leave no corner between the resting ends.
            const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(s.vibrato) * s.duration)));
            const float f = Evaluate(s.ease, p) * static_cast<float>(count);
            // At the end f equals count, and the cap keeps k + 1 within the last corner.
            const int k = std::min(count - 1, static_cast<int>(std::floor(f)));
            float3 offset = glm::mix(ShakeOffset(s, k, count), ShakeOffset(s, k + 1, count), f - static_cast<float>(k));
            if (p >= 1) offset = float3(0);
            float3 value = float3(s.start) + offset;
            if (s.snapping) value = glm::round(value);
            s.property.set(s.object, float4(value, 0));
            break;
        }
        case Kind::Punch: {
            // Each unit of vibrato is a half wave, dying out with 1 - p; elasticity scales only
            // the swings to the negative side. With vibrato 2 and elasticity 0.5, p 0.25 gives
            // 0.75 of the strength and p 0.75 gives -0.125. The wave follows p, so the ease does
            // not shape it.
            const float wave = std::sin(p * std::numbers::pi_v<float> * static_cast<float>(std::max(1, s.vibrato)));
            const float swing = wave < 0 ? wave * std::clamp(s.elasticity, 0.0f, 1.0f) : wave;
            const float3 offset = p >= 1 ? float3(0) : s.strength * swing * (1 - p);
            s.property.set(s.object, float4(float3(s.start) + offset, 0));
            break;
        }
        case Kind::Jump: {
            float4 value = glm::mix(s.start, s.to, e);
            // One arc per jump, back to 0 at each landing: with 2 jumps and a power of 100, y
            // gains 100 at p 0.25 and nothing at 0.5.
            value.y += s.power * std::abs(std::sin(p * std::numbers::pi_v<float> * static_cast<float>(s.jumps)));
            s.property.set(s.object, value);
            break;
        }
        case Kind::Delay:
        case Kind::Sequence: break;
    }
}

// Makes the children of a sequence ready to play again, nested sequences included. Their OnStart
// and OnComplete will run again, but nothing is written to the animated objects here.
void Rewind(Slot& seq) {
    Pool& p = P();
    for (Item& item : seq.items) {
        item.fired = false;
        if (item.callback) continue;
        Slot& child = p.slots[item.child];
        child.started = false;
        child.completed = false;
        child.elapsed = 0;
        if (child.kind == Kind::Sequence) {
            Rewind(child);
            child.position = 0;
            child.loop = 0;
        }
    }
}

// Brings every item to a position in the loop. Items run in the order they were added, not by
// time, and in reverse when moving backwards, so overlapping tweens undo each other in the
// opposite order. A callback may kill the sequence, which stops the walk.
void PlaceItems(Slot& seq, float position, bool forward) {
    Pool& p = P();
    const size_t n = seq.items.size();
    for (size_t step = 0; step < n && !seq.dying; ++step) {
        Item& item = seq.items[forward ? step : n - 1 - step];
        if (item.callback) {
            // Callbacks run only on the way forward, and fired keeps later steps of the loop from
            // repeating them. One placed at the very end still runs, because its time equals the
            // final position.
            if (forward && !item.fired && item.time <= position) {
                item.fired = true;
                if (item.call) item.call();
            }
            continue;
        }
        Slot& child = p.slots[item.child];
        const float local = std::clamp(position - item.time, 0.0f, Span(child));
        // A child whose time has not come must not start, or it would read its start value too
        // early.
        if (position - item.time < 0 && !child.started) continue;
        // A finished child is left alone, so a later tween of the same value keeps it.
        if (static_cast<double>(local) == child.elapsed && (child.started || local < child.delay)) continue;
        Goto(child, local);
    }
}

// Moves a sequence to a position in the given loop. A step from loop 0 into loop 2 plays the rest
// of loop 0 and all of loop 1 first, so no child or callback is skipped.
void GotoSequence(Slot& s, float position, int loop) {
    // Loops passed since the last step: play each to its end, then start it over.
    int guard = 0;
    // At most 1000 loops are caught up in one call; s.loop remembers how far it got.
    while (s.loop < loop && guard++ < 1000 && !s.dying) {
        const bool backwards = s.loopType == LoopType::Yoyo && s.loop % 2 == 1;
        const float end = backwards ? 0.0f : s.duration;
        PlaceItems(s, end, !backwards);
        if (s.loopType == LoopType::Restart) Rewind(s);
        s.position = s.loopType == LoopType::Restart ? 0.0f : end;
        ++s.loop;
    }
    if (s.dying) return;
    // After a forward Yoyo loop, position rests at the duration, so the next loop compares lower
    // and runs its items backwards.
    const bool forward = position >= s.position;
    PlaceItems(s, position, forward);
    s.position = position;
}

void Kill(Slot& s, bool complete) {
    if (s.dying) return;
    if (complete) {
        Depth depth;
        // An endless tween has no end to jump to, so the loop it is in becomes the last: after 3
        // completed loops, loops is set to 4.
        if (EffectiveLoops(s) < 0) s.loops = s.completedLoops + 1;
        Goto(s, Span(s));
    }
    s.dying = true;
}

// A sequence matches when a child at any depth does. Destroying an object linked to one child
// therefore ends the whole sequence around it.
bool HoldsTarget(const Slot& s, const void* target, bool byLink) {
    if (byLink ? s.link == target : s.target == target) return true;
    if (s.kind != Kind::Sequence) return false;
    for (const Item& item : s.items) {
        if (!item.callback && HoldsTarget(P().slots[item.child], target, byLink)) return true;
    }
    return false;
}

int KillWhere(const void* target, bool byLink, bool complete) {
    // Tweens without a target or link hold null there, and a null search would match them all.
    if (target == nullptr) return 0;
    Pool& p = P();
    int count = 0;
    // Keeps the active list from shrinking during the loop. Its size is read again on every turn,
    // so matching tweens made by a completion callback are visited as well.
    Depth depth;
    // By index: completing a tween may create new ones.
    for (size_t i = 0; i < p.active.size(); ++i) {
        Slot& s = p.slots[p.active[i]];
        if (!s.alive || s.dying || s.owned) continue;
        if (!HoldsTarget(s, target, byLink)) continue;
        Kill(s, complete);
        ++count;
    }
    return count;
}

// Transform properties.
float4 GetLocalPosition(void* o) {
    return float4(static_cast<Transform*>(o)->localPosition, 0);
}
void SetLocalPosition(void* o, const float4& v) {
    static_cast<Transform*>(o)->localPosition = float3(v);
}
float4 GetPosition(void* o) {
    return float4(static_cast<Transform*>(o)->position(), 0);
}
void SetPosition(void* o, const float4& v) {
    static_cast<Transform*>(o)->SetPosition(float3(v));
}
float4 GetLocalScale(void* o) {
    return float4(static_cast<Transform*>(o)->localScale, 0);
}
void SetLocalScale(void* o, const float4& v) {
    static_cast<Transform*>(o)->localScale = float3(v);
}
// Angles come back in degrees and are blended one by one, not along the shortest turn: going from
// 0 to 350 sweeps 350 degrees forward rather than 10 back.
float4 GetLocalEuler(void* o) {
    return float4(glm::degrees(glm::eulerAngles(static_cast<Transform*>(o)->localRotation)), 0);
}
void SetLocalEuler(void* o, const float4& v) {
    static_cast<Transform*>(o)->localRotation = quaternion(glm::radians(float3(v)));
}
float4 GetEuler(void* o) {
    return float4(glm::degrees(glm::eulerAngles(static_cast<Transform*>(o)->rotation())), 0);
}
void SetEuler(void* o, const float4& v) {
    static_cast<Transform*>(o)->SetRotation(quaternion(glm::radians(float3(v))));
}

constexpr TweenProperty kLocalPosition{GetLocalPosition, SetLocalPosition};
constexpr TweenProperty kPosition{GetPosition, SetPosition};
constexpr TweenProperty kLocalScale{GetLocalScale, SetLocalScale};
constexpr TweenProperty kLocalEuler{GetLocalEuler, SetLocalEuler};
constexpr TweenProperty kEuler{GetEuler, SetEuler};

// Shared base of the transform factories. The target is the Transform's address, so Kill by target
// needs that one and not its object's. The link, with the TweenLink put on the object, ends the
// tween before the raw pointer can dangle.
uint32_t OnTransform(Kind kind, Transform& transform, const TweenProperty& property, const float4& to, float duration) {
    const uint32_t index = Allocate(kind, duration);
    Slot& s = P().slots[index];
    s.object = &transform;
    s.target = &transform;
    s.property = property;
    s.to = to;
    s.link = &transform.gameObject();
    TweenLink::Ensure(transform.gameObject());
    return index;
}

// Jumps go linearly along the way; the arcs give them their shape.
uint32_t JumpOn(Transform& transform, const TweenProperty& property, const float3& to, float power, int jumps,
                float duration) {
    const uint32_t index = OnTransform(Kind::Jump, transform, property, float4(to, 0), duration);
    Slot& s = P().slots[index];
    s.power = power;
    s.jumps = std::max(1, jumps);
    s.ease = Ease::Linear;
    return index;
}

}  // namespace

// Handle methods.

bool Tween::IsActive() const {
    return Live(_index, _generation) != nullptr;
}

bool Tween::IsPlaying() const {
    const Slot* s = Live(_index, _generation);
    return s != nullptr && !s->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = Live(_index, _generation)) {
        s->ease = ease;
        s->easeSet = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Slot* s = Live(_index, _generation)) s->delay = std::max(0.0f, seconds);
    return *this;
}

// Every negative count is stored as -1 and 0 as 1, so -5 is endless and 0 plays once.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Slot* s = Live(_index, _generation)) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

// The clock is read only for top-level tweens; inside a sequence a tween follows the sequence's
// clock.
Tween& Tween::SetUpdate(TweenTime time) {
    if (Slot* s = Live(_index, _generation)) s->time = time;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (Slot* s = Live(_index, _generation)) s->target = target;
    return *this;
}

Tween& Tween::SetLink(GameObject& object) {
    if (Slot* s = Live(_index, _generation)) {
        // A tween has a single link, so this replaces the one a transform factory set; the
        // transform's own object no longer ends the tween then.
        s->link = &object;
        TweenLink::Ensure(object);
    }
    return *this;
}

// Each event holds one callback; setting it again replaces the earlier one.
Tween& Tween::OnStart(std::function<void()> call) {
    if (Slot* s = Live(_index, _generation)) s->onStart = std::move(call);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (Slot* s = Live(_index, _generation)) s->onUpdate = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (Slot* s = Live(_index, _generation)) s->onComplete = std::move(call);
    return *this;
}

// Update looks at this flag for top-level tweens only, so pausing a sequence's child does not hold
// it back.
void Tween::Pause() {
    if (Slot* s = Live(_index, _generation)) s->paused = true;
}

void Tween::Play() {
    if (Slot* s = Live(_index, _generation)) s->paused = false;
}

void Tween::Complete() {
    Kill(true);
}

void Tween::Kill(bool complete) {
    Slot* s = Live(_index, _generation);
    // A tween inside a sequence cannot be ended alone, because the sequence still refers to its
    // slot.
    if (s == nullptr || s->owned) return;
    ::shoal::Kill(*s, complete);
    Collect();
}

float Tween::Duration() const {
    const Slot* s = Get(_index, _generation);
    return s != nullptr ? s->duration : 0.0f;
}

float Tween::Elapsed() const {
    const Slot* s = Get(_index, _generation);
    return s != nullptr ? static_cast<float>(s->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    const Slot* s = Get(_index, _generation);
    return s != nullptr ? s->completedLoops : 0;
}

// Sequences.

namespace {

// Hands a tween over to a sequence, or returns null when the tween has ended, is owned already or
// is the sequence itself. A started sequence takes nothing more, which also keeps items from
// reallocating while PlaceItems holds a reference into it.
Slot* Adopt(Slot& seq, Tween tween) {
    Slot* child = Live(tween.index(), tween.generation());
    if (child == nullptr || child->owned || &seq == child || seq.started) return nullptr;
    child->owned = true;
    return child;
}

void Extend(Slot& seq, float end) {
    seq.duration = std::max(seq.duration, end);
}

}  // namespace

// Adopting comes before Span, so an endless child is measured as one loop. Added to a 1 second
// sequence, a tween with a delay of 0.5 and a duration of 2 is placed at 1, and the sequence grows
// to 3.5.
Sequence& Sequence::Append(Tween tween) {
    Slot* seq = Live(_index, _generation);
    if (seq == nullptr) return *this;
    Slot* child = Adopt(*seq, tween);
    if (child == nullptr) return *this;
    const float at = seq->duration;
    seq->items.push_back(Item{tween.index(), at, false, false, {}});
    seq->lastStart = at;
    Extend(*seq, at + Span(*child));
    return *this;
}

// After a 1 second tween and a 2 second one, a joined tween starts at 1. Insert keeps lastStart
// there, so further joins line up too.
Sequence& Sequence::Join(Tween tween) {
    return Insert(Live(_index, _generation) ? Live(_index, _generation)->lastStart : 0, tween);
}

Sequence& Sequence::Insert(float time, Tween tween) {
    Slot* seq = Live(_index, _generation);
    if (seq == nullptr) return *this;
    Slot* child = Adopt(*seq, tween);
    if (child == nullptr) return *this;
    time = std::max(0.0f, time);
    seq->items.push_back(Item{tween.index(), time, false, false, {}});
    seq->lastStart = time;
    Extend(*seq, time + Span(*child));
    return *this;
}

// Leaves lastStart as it was: a Join after an interval still starts with the last tween, not after
// the gap.
Sequence& Sequence::AppendInterval(float seconds) {
    if (Slot* seq = Live(_index, _generation)) {
        if (!seq->started) seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Slot* seq = Live(_index, _generation);
    if (seq == nullptr || seq->started) return *this;
    seconds = std::max(0.0f, seconds);
    for (Item& item : seq->items) item.time += seconds;
    seq->lastStart += seconds;
    seq->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    Slot* seq = Live(_index, _generation);
    if (seq == nullptr) return *this;
    return InsertCallback(seq->duration, std::move(call));
}

// Does not move lastStart either, so a Join after a callback still goes by the last tween.
Sequence& Sequence::InsertCallback(float time, std::function<void()> call) {
    Slot* seq = Live(_index, _generation);
    if (seq == nullptr || seq->started) return *this;
    time = std::max(0.0f, time);
    seq->items.push_back(Item{0, time, true, false, std::move(call)});
    Extend(*seq, time);
    return *this;
}

// Factories.

Tween Tweens::Move(Transform& transform, const float3& to, float duration) {
    return Wrap(OnTransform(Kind::Property, transform, kPosition, float4(to, 0), duration));
}

Tween Tweens::LocalMove(Transform& transform, const float3& to, float duration) {
    return Wrap(OnTransform(Kind::Property, transform, kLocalPosition, float4(to, 0), duration));
}

Tween Tweens::Scale(Transform& transform, const float3& to, float duration) {
    return Wrap(OnTransform(Kind::Property, transform, kLocalScale, float4(to, 0), duration));
}

Tween Tweens::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, float3(to), duration);
}

Tween Tweens::Rotate(Transform& transform, const float3& eulerDegrees, float duration) {
    return Wrap(OnTransform(Kind::Property, transform, kEuler, float4(eulerDegrees, 0), duration));
}

Tween Tweens::LocalRotate(Transform& transform, const float3& eulerDegrees, float duration) {
    return Wrap(OnTransform(Kind::Property, transform, kLocalEuler, float4(eulerDegrees, 0), duration));
}

Tween Tweens::ShakePosition(Transform& transform, float duration, const float3& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    const uint32_t index = OnTransform(Kind::Shake, transform, kLocalPosition, float4(0), duration);
    Slot& s = P().slots[index];
    s.strength = strength;
    s.vibrato = std::max(1, vibrato);
    s.randomness = randomness;
    s.snapping = snapping;
    s.fadeOut = fadeOut;
    // Overrides the default ease, so the corners are evenly spaced in time unless SetEase changes
    // it.
    s.ease = Ease::Linear;
    return Wrap(index);
}

Tween Tweens::PunchScale(Transform& transform, const float3& punch, float duration, int vibrato, float elasticity) {
    const uint32_t index = OnTransform(Kind::Punch, transform, kLocalScale, float4(0), duration);
    Slot& s = P().slots[index];
    s.strength = punch;
    s.vibrato = std::max(1, vibrato);
    s.elasticity = elasticity;
    return Wrap(index);
}

Tween Tweens::LocalJump(Transform& transform, const float3& to, float power, int jumps, float duration) {
    return Wrap(JumpOn(transform, kLocalPosition, to, power, jumps, duration));
}

Tween Tweens::Jump(Transform& transform, const float3& to, float power, int jumps, float duration) {
    return Wrap(JumpOn(transform, kPosition, to, power, jumps, duration));
}

// The getter is called when the tween starts, not here, so it sees the value of that moment.
Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    const uint32_t index = Allocate(Kind::Float, duration);
    Slot& s = P().slots[index];
    s.floatGet = std::move(getter);
    s.floatSet = std::move(setter);
    s.to = float4(to, 0, 0, 0);
    return Wrap(index);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
    const uint32_t index = Allocate(Kind::Float, duration);
    Slot& s = P().slots[index];
    s.from = float4(from, 0, 0, 0);
    s.floatSet = std::move(setter);
    s.to = float4(to, 0, 0, 0);
    return Wrap(index);
}

Tween Tweens::Int(int from, int to, float duration, std::function<void(int)> setter) {
    const uint32_t index = Allocate(Kind::Int, duration);
    Slot& s = P().slots[index];
    // Both ends are kept as floats, which hold whole numbers exactly up to 16,777,216.
    s.from = float4(static_cast<float>(from), 0, 0, 0);
    s.to = float4(static_cast<float>(to), 0, 0, 0);
    s.intSet = std::move(setter);
    return Wrap(index);
}

Tween Tweens::ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                      float duration) {
    const uint32_t index = Allocate(Kind::Color, duration);
    Slot& s = P().slots[index];
    s.colorGet = std::move(getter);
    s.colorSet = std::move(setter);
    // Used only without a getter: the color then starts at its target and stays there.
    s.from = to;
    s.to = to;
    return Wrap(index);
}

Tween Tweens::Delay(float seconds) {
    return Wrap(Allocate(Kind::Delay, seconds));
}

// Sets a target but no link. The caller has to call SetLink or kill the tween before the object
// goes away.
Tween Tweens::Property(void* object, const TweenProperty& property, const float4& to, float duration) {
    const uint32_t index = Allocate(Kind::Property, duration);
    Slot& s = P().slots[index];
    s.object = object;
    s.target = object;
    s.property = property;
    s.to = to;
    return Wrap(index);
}

// Starts with no length and grows with each addition. Left empty, it completes on its first step.
Sequence Tweens::NewSequence() {
    const uint32_t index = Allocate(Kind::Sequence, 0);
    return Sequence(index, P().slots[index].generation);
}

// Control.

int Tweens::Kill(const void* target, bool complete) {
    return KillWhere(target, false, complete);
}

// Never completes the tweens, since writing end values would reach into an object that is being
// destroyed.
int Tweens::KillLinked(const GameObject* object) {
    return KillWhere(object, true, false);
}

void Tweens::KillAll(bool complete) {
    Pool& p = P();
    Depth depth;
    for (size_t i = 0; i < p.active.size(); ++i) {
        Slot& s = p.slots[p.active[i]];
        if (s.alive && !s.owned) ::shoal::Kill(s, complete);
    }
}

// Delayed and paused tweens count as well, and so does a sequence with a child on the target.
bool Tweens::IsTweening(const void* target) {
    Pool& p = P();
    for (uint32_t index : p.active) {
        const Slot& s = p.slots[index];
        if (s.alive && !s.dying && !s.owned && HoldsTarget(s, target, false)) return true;
    }
    return false;
}

int Tweens::ActiveCount() {
    Pool& p = P();
    int count = 0;
    for (uint32_t index : p.active) {
        const Slot& s = p.slots[index];
        if (s.alive && !s.dying && !s.owned) ++count;
    }
    return count;
}

// Read when a tween is allocated, so existing tweens keep the ease they have.
void Tweens::SetDefaultEase(Ease ease) {
    P().defaultEase = ease;
}
Ease Tweens::DefaultEase() {
    return P().defaultEase;
}

// Steps every top-level tween once. The scope holds back releases, so the positions up to count
// stay valid even when callbacks kill tweens.
void Tweens::Update(float dt, float unscaledDt) {
    Pool& p = P();
    Depth depth;
    // Tweens made by callbacks in this pass wait for the next one.
    const size_t count = p.active.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = p.slots[p.active[i]];
        if (!s.alive || s.dying || s.owned || s.paused) continue;
        const float step = s.time == TweenTime::Unscaled ? unscaledDt : dt;
        // A negative step counts as 0. A step of 0 still plays the tween, so one without a delay
        // starts and writes its first value even while game time stands still.
        Goto(s, s.elapsed + static_cast<double>(std::max(0.0f, step)));
    }
}

// Drops all tweens without calling OnComplete, and puts the default ease and the seed back to
// their initial values.
void Tweens::Reset() {
    P() = Pool{};
}

// Counts free slots too, so it shows the most slots needed at once since the last reset.
size_t Tweens::PoolSize() {
    return P().slots.size();
}

Tween Tweens::Wrap(uint32_t index) {
    return Tween(index, P().slots[index].generation);
}

}  // namespace shoal
