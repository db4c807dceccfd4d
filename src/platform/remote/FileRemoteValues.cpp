#include "platform/remote/FileRemoteValues.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/Log.h"

namespace shoal {

FileRemoteValues::FileRemoteValues(std::filesystem::path file) : _file(std::move(file)) {
    _pending = std::async(std::launch::async, [path = _file] { return Read(path); });
}

// The future's destructor waits for the worker; the read is one small file.
FileRemoteValues::~FileRemoteValues() = default;

std::string FileRemoteValues::Value(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

void FileRemoteValues::Poll() {
    if (_fetched || !_pending.valid()) return;
    if (_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Result result = _pending.get();
    _values = std::move(result.values);
    _fetched = true;
    if (!result.problem.empty()) Log::Warning(result.problem);
}

FileRemoteValues::Result FileRemoteValues::Read(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, fmt::format("[remote] cannot read {}; using the built-in defaults", file.string())};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

FileRemoteValues::Result FileRemoteValues::Parse(const std::string& text, const std::string& name) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        return {{}, fmt::format("[remote] {} is not a JSON object; using the built-in defaults", name)};
    }
    Result result;
    std::vector<std::string> skipped;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            result.values.emplace(key, value.get<std::string>());
        } else if (value.is_boolean() || value.is_number()) {
            // The text a remote service would hand over: true, 12, 0.5.
            result.values.emplace(key, value.dump());
        } else {
            skipped.push_back(key);
        }
    }
    if (!skipped.empty()) {
        result.problem = fmt::format("[remote] {}: values that are not a string, number or bool are ignored: {}", name,
                                     fmt::join(skipped, ", "));
    }
    return result;
}

}  // namespace shoal
