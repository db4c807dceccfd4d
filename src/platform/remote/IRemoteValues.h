#pragma once

#include <string>
#include <string_view>

namespace shoal {

// The remote-configuration service as the game sees it: a text value per key and whether the
// values have been fetched. Everything else (the countdown, readiness) is the game's side.
class IRemoteValues {
public:
    virtual ~IRemoteValues() = default;

    // The value's text; empty when the service has none for the key.
    virtual std::string Value(std::string_view key) const = 0;
    // True once the service has fetched what it is going to fetch (possibly nothing).
    virtual bool Fetched() const = 0;
    // Called once per frame on the game thread, so a service that works in the background can hand
    // its result over there.
    virtual void Poll() {}
};

}  // namespace shoal
