#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace shoal {

// Identifies one subscription; 0 is never issued.
using EventToken = uint64_t;

// A game-thread event. Handlers may subscribe or unsubscribe anyone (themselves included)
// while the event is being raised: removed handlers are not called again in that raise,
// handlers added during a raise are first called by the next one.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        const EventToken token = ++_lastToken;
        _entries.push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(EventToken token) {
        for (auto& entry : _entries) {
            if (entry.token == token) {
                entry.token = 0;
                _dirty = true;
            }
        }
        Compact();
    }

    void Raise(Args... args) {
        ++_raising;
        // Only the handlers present when the raise began; later ones wait for the next raise.
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i].token != 0) _entries[i].handler(args...);
        }
        --_raising;
        Compact();
    }

    bool HasHandlers() const {
        for (const auto& entry : _entries) {
            if (entry.token != 0) return true;
        }
        return false;
    }

    void Clear() {
        for (auto& entry : _entries) entry.token = 0;
        _dirty = true;
        Compact();
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    void Compact() {
        if (_raising > 0 || !_dirty) return;
        std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
        _dirty = false;
    }

    // A deque: handlers added during a raise must not move the one being called.
    std::deque<Entry> _entries;
    EventToken _lastToken = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace shoal
