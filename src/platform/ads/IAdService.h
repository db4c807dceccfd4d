#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Event.h"

namespace shoal {

// What an ad request came to, as the publisher's service reports it.
enum class AdResult : int { NotReady = -1, Success = 0, Failed = 1 };

// A rectangle in screen pixels, origin at the top-left corner.
struct AdRect {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool operator==(const AdRect&) const = default;
};

// The publishers' services as the game reaches them: the advertising service, addressed by
// position names, and what the core service and the first publisher offer around it (channel,
// pages, rate-us, back key, the banner status and music-pause notifications). The service decides
// what a position shows and how often. Every call is made on the game thread, and every callback
// and event arrives there, never inside the call that asked for it.
class IAdService {
public:
    virtual ~IAdService() = default;

    // Advertising.
    virtual bool IsReady(std::string_view position) = 0;
    // Shows the ad at the position if the service wants; `onClosed`, when given, is called once
    // after the ad has closed (NotReady when nothing opened).
    virtual void Open(std::string_view position, std::function<void(AdResult)> onClosed = {}) = 0;
    // A native ad inside a rectangle.
    virtual void OpenInRect(std::string_view position, const AdRect& rect) = 0;
    // A small video inside a rectangle, once one is available.
    virtual void OpenWhenReady(std::string_view position, const AdRect& rect) = 0;
    virtual void Close(std::string_view position) = 0;
    // Whether the service wants the ad at this position for this mission number.
    virtual bool AllowedAtLevel(std::string_view position, int mission) = 0;

    // Core service and first publisher.
    virtual std::string Channel() const = 0;
    virtual bool NetworkReachable() const = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenUserAgreement() = 0;
    virtual void OpenMoreGames() = 0;
    virtual void ShowRatePrompt() = 0;
    virtual void RateUs() = 0;
    virtual void ShowPrivacySettings() = 0;
    // True when the publisher handled the back key itself.
    virtual bool BackPressed() = 0;

    // Raised with the banner's height in pixels whenever its status changes (0 or less: none).
    Event<int> bannerStatus;
    // Raised with true when the game's music should pause (a full-screen ad), false to resume.
    Event<bool> musicPause;
};

}  // namespace shoal
