#include "platform/Lang.h"

#include <map>
#include <mutex>

namespace shoal::Lang {

const std::string& Tr(std::string_view zh) {
    // Until a catalogue is chosen every text is its literal; the literals are kept so the
    // reference stays valid for the caller.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> literals;
    const std::lock_guard lock(mutex);
    auto it = literals.find(zh);
    if (it == literals.end()) it = literals.emplace(std::string(zh), std::string(zh)).first;
    return it->second;
}

}  // namespace shoal::Lang
