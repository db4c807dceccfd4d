#pragma once

#include <string>
#include <string_view>

namespace shoal {

// The player's persistent key/value store: int, float and string values under text keys.
// A value of another type than the one asked for reads as missing (the default).
// Every Set and Delete is kept at once; nothing waits for a later flush.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    // Reads: the stored value, or the default when the key is missing or holds another type.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;

    // Writes: each replaces whatever the key held, whatever its type.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace shoal
