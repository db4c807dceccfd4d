#include "platform/Services.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace shoal {
namespace {

struct Entry {
    std::string name;
    Services::ResetFn reset;
    ServiceTier tier;
};

// A function-local list: services register from static initialisers in any order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// A copy: a reset may register a service that is first reached while another one goes.
std::vector<Entry> InResetOrder() {
    std::vector<Entry> order(Entries().rbegin(), Entries().rend());
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.tier < b.tier; });
    return order;
}

}  // namespace

bool Services::Register(std::string_view name, ResetFn reset, ServiceTier tier) {
    auto& entries = Entries();
    // The reset function is what tells services apart: names of types in unnamed namespaces are the
    // same in every file that has one.
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.reset == reset; });
    if (known) return true;
    entries.push_back({std::string(name), reset, tier});
    // At exit, everything is put back before any service's storage goes: the handler registered
    // last runs before the destructors of every static made so far. Only that first one resets;
    // by the time the earlier ones run, some storage may be gone.
    std::atexit([] {
        static bool done = false;
        if (!done) Services::ResetAll();
        done = true;
    });
    return true;
}

void Services::ResetAll() {
    for (const Entry& entry : InResetOrder()) entry.reset();
}

std::string Services::ResetOrder() {
    std::string names;
    for (const Entry& entry : InResetOrder()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

}  // namespace shoal
