/*
 * Keeps preferences in one map from text key to a variant of int, float or string. Getters look
 * the key up and then check which type the variant holds, setters replace the entry, and the
 * contents go when the object does.
 */
#include "platform/prefs/InMemoryPreferences.h"

namespace shoal {

int InMemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // get_if gives null when the variant holds another type, and nothing is converted: after
    // SetInt of 3, GetInt returns 3 but GetFloat returns its default.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float InMemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string InMemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool InMemoryPreferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void InMemoryPreferences::SetInt(std::string_view key, int value) {
    // Replaces the whole variant, so a key that held a string becomes an int; a plain insert would
    // keep the old value.
    _values.insert_or_assign(std::string(key), value);
}

void InMemoryPreferences::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
}

void InMemoryPreferences::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

void InMemoryPreferences::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void InMemoryPreferences::DeleteAll() {
    _values.clear();
}

}  // namespace shoal
