#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {

// JSON from outside the game, read without exceptions. Files come through SafeFile (so their size
// is capped); a value is taken only when it has the type asked for.
namespace Json {

// Nothing when the text is not JSON.
std::optional<nlohmann::json> Parse(std::string_view text);

// The file read and parsed; one warning when it cannot be read (see FileWarning) or does not parse.
std::optional<nlohmann::json> Load(const std::filesystem::path& file, FileKind kind, const FileWarning& warning);

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
}  // namespace detail

// The value as T, or nothing when it is of another type or out of T's range. T: bool, an integer,
// float or double (finite only), std::string, or a std::vector of these.
template <typename T>
std::optional<T> As(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return std::nullopt;
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const uint64_t n = value.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(n);
        }
        if (!value.is_number_integer()) return std::nullopt;
        const int64_t n = value.get<int64_t>();
        if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
            return std::nullopt;
        }
        return static_cast<T>(n);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return std::nullopt;
        const T n = static_cast<T>(value.get<double>());
        if (!std::isfinite(n)) return std::nullopt;
        return n;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return std::nullopt;
        return value.get_ref<const std::string&>();
    } else if constexpr (detail::IsVector<T>::value) {
        if (!value.is_array()) return std::nullopt;
        T out;
        out.reserve(value.size());
        for (const nlohmann::json& element : value) {
            auto item = As<typename detail::IsVector<T>::Element>(element);
            if (!item) return std::nullopt;
            out.push_back(std::move(*item));
        }
        return out;
    } else {
        static_assert(sizeof(T) == 0, "Json::As: unsupported type");
    }
}

}  // namespace Json

// Typed reads of one JSON object's fields. A field of the wrong type keeps the default given and
// logs one line ("<where>: yLength is not a number, using 5"); Require logs a missing field too.
// Reading a value that is not an object gives every default (the caller reports that once).
class JsonFields {
public:
    // `once` (may be null) keeps a record loaded many times from saying the same line again.
    JsonFields(const nlohmann::json& object, std::string where, WarningOnce* once = nullptr)
        : _object(object), _where(std::move(where)), _once(once) {}

    bool Has(std::string_view key) const { return _object.is_object() && _object.contains(key); }

    // A missing field quietly gives the default.
    template <typename T>
    T Get(std::string_view key, T fallback) const {
        return Read(key, std::move(fallback), false);
    }
    // A missing field gives the default with a log line.
    template <typename T>
    T Require(std::string_view key, T fallback) const {
        return Read(key, std::move(fallback), true);
    }

private:
    template <typename T>
    T Read(std::string_view key, T fallback, bool required) const {
        if (!_object.is_object()) return fallback;
        const auto it = _object.find(key);
        if (it == _object.end()) {
            if (required) Warn(key, fmt::format("{}: missing {}, using {}", _where, key, fallback));
            return fallback;
        }
        if (auto value = Json::As<T>(*it)) return std::move(*value);
        Warn(key, fmt::format("{}: {} is not {}, using {}", _where, key, TypeName<T>(), fallback));
        return fallback;
    }

    template <typename T>
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, bool>) return "true or false";
        if constexpr (std::is_integral_v<T>) return "a whole number in range";
        if constexpr (std::is_floating_point_v<T>) return "a number";
        if constexpr (std::is_same_v<T, std::string>) return "a text";
        return "a list of the right kind";
    }

    void Warn(std::string_view key, const std::string& line) const;

    const nlohmann::json& _object;
    std::string _where;
    WarningOnce* _once;
};

}  // namespace shoal
