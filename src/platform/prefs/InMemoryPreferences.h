#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/prefs/IPreferences.h"

namespace shoal {

// A store that lives only as long as the object: tests, and the fallback when no file can be written.
class InMemoryPreferences final : public IPreferences {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace shoal
