#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/remote/IRemoteValues.h"

namespace shoal::test {

// Remote values a test sets by hand: a text per key (none: empty), whether they count as fetched, and
// how often the game polled them.
class FakeRemoteValues final : public IRemoteValues {
public:
    std::string Value(std::string_view key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    bool Fetched() const override { return fetched; }
    void Poll() override { ++polls; }

    std::map<std::string, std::string, std::less<>> values;
    bool fetched = false;
    int polls = 0;
};

}  // namespace shoal::test
