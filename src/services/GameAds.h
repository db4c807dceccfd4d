#pragma once

namespace shoal {

// The advertising facade. Start-up now; offers, interstitials and banners arrive with the
// advertising feature and keep this interface.
class GameAds {
public:
    static void Init();
};

}  // namespace shoal
