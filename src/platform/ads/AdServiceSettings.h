#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shoal {

class IRemoteValues;

// What kind of ad a position holds on the simulated service.
enum class AdKind { Rewarded, Interstitial, Quit, Banner, Native, MiniVideo };

// The game's interstitial, quit, banner, native and small-video positions.
std::map<std::string, AdKind, std::less<>> DefaultAdKinds();

// How the simulated advertising service behaves. The tunable part comes from data/ads.json; the
// fill rate from the command line (--ads), the seed from the run.
struct AdServiceSettings {
    // Share of load attempts that find an ad: 1 always, 0 never.
    float fillRate = 1.0f;
    uint64_t seed = 1;
    // A window shows full-screen placeholders; without one the service answers at the next frame.
    bool placeholders = false;

    // Seconds before a position that found no ad tries to load again.
    double loadRetrySeconds = 2.0;
    // Interstitials: at most one per this many seconds of game time, unless the position says otherwise.
    double interstitialIntervalSeconds = 30.0;
    std::map<std::string, double, std::less<>> intervalByPosition;
    // "level_win" and "level_fail" interstitials: from this mission number on, every `levelInterstitialEvery` levels.
    int levelInterstitialFrom = 3;
    int levelInterstitialEvery = 2;
    // Full-screen placeholders: a rewarded ad runs this long; an interstitial can be closed after this.
    double rewardedSeconds = 5.0;
    double interstitialCloseAfterSeconds = 2.0;
    int bannerHeight = 150;  // pixels on a screen 1920 tall, in proportion on others
    std::string channel = "shoal";
    // A position not listed is rewarded.
    std::map<std::string, AdKind, std::less<>> kinds = DefaultAdKinds();

    // Remote A/B values (optional): they override the interval and the level rule once fetched.
    const IRemoteValues* remote = nullptr;

    AdKind KindOf(std::string_view position) const;
    double IntervalOf(std::string_view position) const;
    bool LevelAllows(int mission) const;
};

// "always" (1), "never" (0) or a fill rate in [0, 1]; nothing for anything else.
std::optional<float> ParseAdFill(std::string_view text);

// The defaults above with data/ads.json over them; a broken file or value keeps the default
// with one "[ads]" log line.
AdServiceSettings LoadAdServiceSettings();
// The same from a JSON text (`source` names it in log lines).
AdServiceSettings AdServiceSettingsFromText(std::string_view source, std::string_view json);

}  // namespace shoal
