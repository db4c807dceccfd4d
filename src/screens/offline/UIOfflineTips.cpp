/*
 * Shows the hourly idle-coin rate with its level, and raises both when a rewarded ad pays out.
 * Bind loads the level and must run before the buttons work; Start fills in the rate. The reward
 * callback changes the rate and level, then UpdateText redraws both and saves the level.
 */
#include "screens/offline/UIOfflineTips.h"

#include <algorithm>

#include "platform/Lang.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/GameConfig.h"
#include "progression/PrefKeys.h"
#include "screens/IMainScreens.h"
#include "services/GameEvents.h"

namespace shoal {

void UIOfflineTips::Bind() {
    if (Close != nullptr) Close->SetOnClick([this] { CloseIceTips(); });
    if (OpenAD != nullptr) OpenAD->SetOnClick([this] { OnOpenAD(); });
    // A stored level below 1 is lifted to 1, also the value for a first start.
    _level = std::max(1, PlayerPrefs::GetInt(PrefKeys::OfflineLevel, 1));
    if (title != nullptr) title->SetText(Lang::Format("等级{0}", _level));
}

void UIOfflineTips::Start() {
    if (text != nullptr)
        text->SetText(Lang::Format("离线收益：{0}", GameConfig::IntValue(GameConfig::c_idle_coins_hour)));
}

void UIOfflineTips::Show() {
    // Once hidden for want of an ad, the button stays hidden while this panel lives.
    if (!_adHidden && !GameAds::HasRewardedAd(kAdsType)) {
        _adHidden = true;
        if (OpenAD != nullptr) OpenAD->gameObject().SetActive(false);
    }
    if (IMainScreens* main = IMainScreens::Instance()) main->UpdatePostEffect();
}

void UIOfflineTips::OnOpenAD() {
    GameEvents::TrackRvClicked(kAdsType);
    _offer.Show(
        kAdsType,
        [this] {
            // Comes before UpdateText, which reads the rate back from GameConfig for the label.
            GameConfig::SetAddIntValue(GameConfig::c_idle_coins_hour, kRateStep);
            _level += 1;
            UpdateText();
        },
        [] {});
}

void UIOfflineTips::UpdateText() {
    if (text != nullptr)
        text->SetText(Lang::Format("离线收益：{0}", GameConfig::IntValue(GameConfig::c_idle_coins_hour)));
    if (title != nullptr) title->SetText(Lang::Format("等级{0}", _level));
    // Only the level is saved here; the rate goes through GameConfig.
    PlayerPrefs::SetInt(PrefKeys::OfflineLevel, _level);
}

void UIOfflineTips::CloseIceTips() {
    if (IMainScreens* main = IMainScreens::Instance()) main->OnCloseOfflineTip();
}

}  // namespace shoal
