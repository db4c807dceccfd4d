#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdServiceSettings.h"
#include "platform/ads/IAdService.h"

namespace shoal {

class AdPlaceholder;
class GameObject;

// The publishers' services, simulated. Each position loads an ad with the fill rate (drawn from the
// service's own seeded source, so a seeded run repeats and the game's draws stay untouched); a
// position that found none tries again after a while. One full-screen ad at a time; interstitials
// keep their interval. Results arrive on the game thread at the next delayed-call phase after the
// ad has closed: at once without a window, when the placeholder closes in one.
class SimulatedAdService : public IAdService {
public:
    explicit SimulatedAdService(AdServiceSettings settings = {});
    ~SimulatedAdService() override;
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    bool IsReady(std::string_view position) override;
    void Open(std::string_view position, std::function<void(AdResult)> onClosed = {}) override;
    void OpenInRect(std::string_view position, const AdRect& rect) override;
    void OpenWhenReady(std::string_view position, const AdRect& rect) override;
    void Close(std::string_view position) override;
    bool AllowedAtLevel(std::string_view position, int mission) override;

    std::string Channel() const override { return _settings.channel; }
    bool NetworkReachable() const override { return _network; }
    void OpenPrivacyPolicy() override;
    void OpenUserAgreement() override;
    void OpenMoreGames() override;
    void ShowRatePrompt() override;
    void RateUs() override;
    void ShowPrivacySettings() override;
    bool BackPressed() override;

    // What a test or a designer looks at.
    const AdServiceSettings& settings() const { return _settings; }
    void SetNetworkReachable(bool reachable) { _network = reachable; }
    void SetChannel(std::string channel) { _settings.channel = std::move(channel); }
    // Ads that actually opened at a position, and interstitials held back by their interval.
    int Impressions(std::string_view position) const;
    int Capped() const { return _capped; }
    // The full-screen ad on screen (nullptr when none), and what is shown in rectangles.
    AdPlaceholder* FullScreen() const;
    bool Showing(std::string_view position) const;
    // The banner's height in pixels on this screen (0 when none is shown).
    int bannerHeight() const { return _bannerShown ? _bannerPixels : 0; }

private:
    struct Slot {
        bool loaded = false;
        double nextLoadAt = 0;
        int impressions = 0;
    };
    // A rectangle ad on screen (placeholder objects only in a window).
    struct Shown {
        AdRect rect;
        GameObject* object = nullptr;
        std::weak_ptr<void> alive;
    };

    bool Draw();
    bool Load(Slot& slot);
    void Deliver(std::function<void(AdResult)> onClosed, AdResult result);
    void OpenFullScreen(std::string_view position, AdKind kind, std::function<void(AdResult)> onClosed);
    void ShowRect(std::string_view position, const AdRect& rect);
    bool RemoveRect(std::string_view position);
    bool FullScreenOpen() const;

    AdServiceSettings _settings;
    uint64_t _random;
    bool _network = true;
    std::map<std::string, Slot, std::less<>> _slots;
    std::map<std::string, Shown, std::less<>> _rects;
    std::map<std::string, AdRect, std::less<>> _waiting;  // small videos waiting for an ad
    // The full-screen ad: headless it is open only until its result is posted.
    bool _headlessFullScreen = false;
    AdPlaceholder* _placeholder = nullptr;
    std::weak_ptr<void> _placeholderAlive;
    uint64_t _fullScreenId = 0;
    double _lastInterstitialAt = -1;
    int _capped = 0;
    bool _bannerShown = false;
    int _bannerPixels = 0;
    std::shared_ptr<bool> _lifetime = std::make_shared<bool>(true);
};

}  // namespace shoal
