#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/IPreferences.h"

namespace shoal {

// The store the game reads and writes. Start-up installs the real one (SqlitePreferences in the data
// directory); a test installs an InMemoryPreferences or a fake. Until something is installed, an
// in-memory store stands in so that nothing crashes, but nothing is kept either.
class PlayerPrefs {
public:
    // The caller keeps ownership; nullptr goes back to the stand-in store.
    static void Install(IPreferences* store);
    static IPreferences& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }

    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
};

}  // namespace shoal
