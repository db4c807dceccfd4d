/*
 * Turns a JSON text into ad settings and answers the rules that depend on them. The defaults stand
 * first, then each key is read on its own, so one bad value costs just that value. KindOf,
 * IntervalOf and LevelAllows are asked later, by position or mission number. The last two look up
 * the remote values at each question rather than at load, so values fetched after startup count
 * from the next question on.
 */
#include "platform/ads/AdServiceSettings.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/remote/IRemoteValues.h"

namespace shoal {
namespace {

// Remote A/B keys the simulated service follows.
constexpr std::string_view kRemoteInterval = "ads_inter_interval";
constexpr std::string_view kRemoteLevelFrom = "ads_level_inter_from";

// The number must fill the whole text: "30" and "1e3" pass, while "30s", " 30" and "+30" are
// refused. from_chars also reads "inf" and "nan", which is why the result has to be finite too.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Nothing means the caller falls back to its local setting. Values not fetched yet and empty ones
// are silent; a malformed or negative one logs a warning at every question, since no result is
// kept.
std::optional<double> RemoteNumber(const IRemoteValues* remote, std::string_view key) {
    if (remote == nullptr || !remote->Fetched()) return std::nullopt;
    const std::string text = remote->Value(key);
    if (text.empty()) return std::nullopt;
    const auto value = ParseNumber(text);
    if (!value || *value < 0) Log::Warning(fmt::format("[ads] remote {} is not a number >= 0: '{}'", key, text));
    return value && *value >= 0 ? value : std::nullopt;
}

// Names match exactly, case included. Kinds() treats an unknown name as a bad entry.
std::optional<AdKind> KindNamed(std::string_view name) {
    if (name == "rewarded") return AdKind::Rewarded;
    if (name == "interstitial") return AdKind::Interstitial;
    if (name == "quit") return AdKind::Quit;
    if (name == "banner") return AdKind::Banner;
    if (name == "native") return AdKind::Native;
    if (name == "mini_video") return AdKind::MiniVideo;
    return std::nullopt;
}

// Reads one key per call and leaves the target untouched when the key is absent or its value is
// refused. It keeps a view and a reference, so the source name and the parsed root must outlive
// it.
class Reader {
public:
    Reader(std::string_view source, const nlohmann::json& root) : _source(source), _root(root) {}

    void Number(const char* key, double& out, double min, double max) {
        const auto it = _root.find(key);
        if (it == _root.end()) return;
        // Both ends of the range are accepted, and a whole number such as 5 counts as a number
        // here.
        if (!it->is_number() || it->get<double>() < min || it->get<double>() > max) {
            Bad(key, fmt::format("wants a number in [{}, {}]", min, max));
            return;
        }
        out = it->get<double>();
    }
    void Integer(const char* key, int& out, int min, int max) {
        const auto it = _root.find(key);
        if (it == _root.end()) return;
        // A value with a fraction part is refused even when it is whole, such as 2.0. The range is
        // checked in 64 bits before the cast, so 5000000000 is reported rather than cut down to
        // some other int.
        if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
            Bad(key, fmt::format("wants an integer in [{}, {}]", min, max));
            return;
        }
        out = static_cast<int>(it->get<int64_t>());
    }
    void Text(const char* key, std::string& out) {
        const auto it = _root.find(key);
        if (it == _root.end()) return;
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            Bad(key, "wants a text");
            return;
        }
        out = it->get<std::string>();
    }
    // Entries are merged into the map one by one; a bad entry is skipped and the others still
    // count.
    void Intervals(std::map<std::string, double, std::less<>>& out) {
        const auto it = _root.find("intervals");
        if (it == _root.end()) return;
        if (!it->is_object()) return Bad("intervals", "wants an object of position: seconds");
        for (const auto& [position, seconds] : it->items()) {
            if (!seconds.is_number() || seconds.get<double>() < 0) {
                Bad(fmt::format("intervals.{}", position), "wants seconds >= 0");
                continue;
            }
            out[position] = seconds.get<double>();
        }
    }
    // The JSON lists positions under each kind, and this turns it round into position to kind. It
    // merges over the defaults: {"rewarded": ["fail"]} changes "fail" alone and leaves the other
    // positions as they were. A position listed under two kinds gets the one read last, and the
    // JSON library goes through object keys in sorted order, not file order.
    void Kinds(std::map<std::string, AdKind, std::less<>>& out) {
        const auto it = _root.find("positions");
        if (it == _root.end()) return;
        if (!it->is_object()) return Bad("positions", "wants an object of kind: [positions]");
        for (const auto& [kindName, positions] : it->items()) {
            const auto kind = KindNamed(kindName);
            if (!kind || !positions.is_array()) {
                Bad(fmt::format("positions.{}", kindName), "wants a known kind and a list of positions");
                continue;
            }
            for (const auto& position : positions) {
                // Entries that are not strings are passed over without a log line.
                if (position.is_string()) out[position.get<std::string>()] = *kind;
            }
        }
    }

private:
    void Bad(std::string_view key, std::string_view what) {
        Log::Warning(fmt::format("[ads] {}: {} {}; the default stays", _source, key, what));
    }

    std::string_view _source;
    const nlohmann::json& _root;
};

}  // namespace

std::map<std::string, AdKind, std::less<>> DefaultAdKinds() {
    return {{"post_level", AdKind::Interstitial},
            {"fail", AdKind::Interstitial},
            {"post_adventure", AdKind::Interstitial},
            {"level_win", AdKind::Interstitial},
            {"level_fail", AdKind::Interstitial},
            {"exit_game", AdKind::Quit},
            {"banner", AdKind::Banner},
            {"load_msg", AdKind::Native},
            {"mini_video", AdKind::MiniVideo}};
}

AdKind AdServiceSettings::KindOf(std::string_view position) const {
    const auto it = kinds.find(position);
    return it != kinds.end() ? it->second : AdKind::Rewarded;
}

// The position's own interval wins even over the remote one; the remote value replaces just the
// general interval.
double AdServiceSettings::IntervalOf(std::string_view position) const {
    const auto it = intervalByPosition.find(position);
    if (it != intervalByPosition.end()) return it->second;
    return RemoteNumber(remote, kRemoteInterval).value_or(interstitialIntervalSeconds);
}

// With the defaults, from 3 and every 2, missions 3, 5 and 7 are allowed, while 2 and 4 are not. A
// remote start replaces the local one and loses its fraction: 4.7 counts as 4.
bool AdServiceSettings::LevelAllows(int mission) const {
    const auto remoteFrom = RemoteNumber(remote, kRemoteLevelFrom);
    const int from = remoteFrom ? static_cast<int>(*remoteFrom) : levelInterstitialFrom;
    if (mission < from) return false;
    // The first test also keeps a zero step, which code can set directly, away from the remainder.
    return levelInterstitialEvery <= 1 || (mission - from) % levelInterstitialEvery == 0;
}

// "0.25" gives 0.25; "1.5", "25%" and an empty text give nothing.
std::optional<float> ParseAdFill(std::string_view text) {
    if (text == "always") return 1.0f;
    if (text == "never") return 0.0f;
    const auto value = ParseNumber(text);
    if (!value || *value < 0 || *value > 1) return std::nullopt;
    return static_cast<float>(*value);
}

AdServiceSettings AdServiceSettingsFromText(std::string_view source, std::string_view json) {
    AdServiceSettings settings;
    // With exceptions turned off, a syntax error comes back as a discarded value, caught by the
    // check below.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning(fmt::format("[ads] {} is not a JSON object; the built-in ad settings stay", source));
        return settings;
    }
    // Only the keys below come from the text. The fill rate, seed, placeholders flag and remote
    // pointer keep their defaults, so the caller sets them afterwards.
    Reader read(source, root);
    read.Number("load_retry_seconds", settings.loadRetrySeconds, 0, 3600);
    read.Number("interstitial_interval_seconds", settings.interstitialIntervalSeconds, 0, 86400);
    read.Intervals(settings.intervalByPosition);
    read.Integer("level_interstitial_from", settings.levelInterstitialFrom, 0, 1'000'000);
    read.Integer("level_interstitial_every", settings.levelInterstitialEvery, 1, 1'000'000);
    read.Number("rewarded_seconds", settings.rewardedSeconds, 0, 600);
    read.Number("interstitial_close_after_seconds", settings.interstitialCloseAfterSeconds, 0, 600);
    read.Integer("banner_height", settings.bannerHeight, 0, 4096);
    read.Text("channel", settings.channel);
    read.Kinds(settings.kinds);
    return settings;
}

AdServiceSettings LoadAdServiceSettings() {
    const auto text = Resources::LoadText("ads");
    if (!text) {
        Log::Warning("[ads] data/ads.json is missing; the built-in ad settings stay");
        return {};
    }
    return AdServiceSettingsFromText("data/ads.json", text->text);
}

}  // namespace shoal
