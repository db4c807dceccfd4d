/*
 * Turns text or a file into a JSON document and reports field warnings for JsonFields. Load can
 * fail because SafeFile gives no text or because the text does not parse; only the second is
 * logged here.
 */
#include "platform/JsonRead.h"

namespace shoal {

std::optional<nlohmann::json> Json::Parse(std::string_view text) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

std::optional<nlohmann::json> Json::Load(const std::filesystem::path& file, FileKind kind, const FileWarning& warning) {
    const auto text = SafeFile::Load(file, kind, warning);
    if (!text) return std::nullopt;
    auto document = Parse(*text);
    if (!document) {
        Log::Warning(fmt::format("{} {} is not valid JSON{}{}", warning.tag, file.string(),
                                 warning.fallback.empty() ? "" : "; ", warning.fallback));
    }
    return document;
}

void JsonFields::Warn(std::string_view key, const std::string& line) const {
    if (_once) {
        // The key joins place and field, so two different fields of one record do not share a key.
        _once->Warn(fmt::format("{}: {}", _where, key), line);
    } else {
        Log::Warning(line);
    }
}

}  // namespace shoal
