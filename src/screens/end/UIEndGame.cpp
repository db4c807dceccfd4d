/*
 * Settles a finished level and leads the player on. Show decides between win and loss, may reveal
 * a new creature first, and then has ShowResults fill in the texts and buttons. A win is booked by
 * ApplyEndGameStuff as soon as its results appear; a loss waits for OnSkip, so a revive can still
 * carry the level on. Booking moves the mission and the totals, while the reward is paid later,
 * when the coin flight of a claim arrives. _currentMission keeps the level's number from before
 * the booking, for reports and ads.
 */
#include "screens/end/UIEndGame.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <utility>

#include "game/GameCore.h"
#include "missions/GameMissions.h"
#include "platform/Lang.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/CoinFlight.h"
#include "screens/IMainScreens.h"
#include "screens/LevelTitle.h"
#include "screens/ScreenParts.h"
#include "screens/shop/UINewUnlock.h"
#include "services/GameEvents.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

// Compared with the Mission() value that Show found, before a win moves it on.
constexpr int kRateUsLevels[] = {3, 15, 40, 80};
constexpr float kDistanceLineKm = 100;
// The smaller lines under the score, in layout units.
constexpr const char* kLineOpen = "\n<size=34>";

// The creatures a level ending in 5 opens, by the name the progression gives them.
std::string CreatureName(const std::string& id) {
    // The keys must equal the progression's ids letter for letter; an id without an entry is shown
    // untranslated.
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"stingray", "魟鱼"}, {"turtle", "海龟"}, {"squid", "鱿鱼"},
        {"orca", "虎鲸"},     {"whale", "鲸鱼"},  {"buterfly", "蝴蝶鱼"}};
    for (const auto& [key, name] : kNames) {
        if (key == id) return Lang::Tr(name);
    }
    return id;
}

void SetText(Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

IMainScreens* MainScreens() {
    return IMainScreens::Instance();
}

}  // namespace

void UIEndGame::Bind() {
    if (Revive != nullptr) Revive->SetOnClick([this] { OnRevive(); });
    if (Skip != nullptr) Skip->SetOnClick([this] { OnSkip(false); });
    if (Claim != nullptr) Claim->SetOnClick([this] { OnClaim(); });
    if (ClaimMore != nullptr) ClaimMore->SetOnClick([this] { OnClaimMore(); });
}

// The button handlers lock all four buttons first, so a second press cannot pay or route twice
// while an ad or the coin flight runs.
void UIEndGame::SetButtonsInteractable(bool inter) {
    for (Button* b : {Revive, Skip, Claim, ClaimMore}) {
        if (b != nullptr) b->SetInteractable(inter);
    }
}

void UIEndGame::Show() {
    _firedEndStuff = false;
    // Taken before ApplyEndGameStuff can raise Mission(). With Mission() at 4 this is 5, and it
    // stays 5 after a win has stored 5 as the new mission.
    _currentMission = GameOptions::Mission() + 1;
    // A level abandoned to start again settles as skipped, without a failure report.
    if (GameOptions::ResetStartGame) {
        OnSkip(true);
        return;
    }
    if (GameConfig::ABNewUnlock()) {
        // Created on the first Show that needs it and kept; later calls just show or hide it.
        if (_newUnlock == nullptr) {
            _newUnlock = CResources::Instantiate("Prefab/UI/NewUnlock", &transform());
            if (_newUnlock != nullptr) _newUnlock->transform().localPosition = float3(10, 150, 0);
        }
        SetShown(_newUnlock, GameOptions::NewUnlockHasSkin());
    }
    // An ordinary level is won by its mission, a boss level also needs the boss eaten, and a gold
    // level counts as won whatever the other two say.
    bool success = GameMissions::Check();
    if (GameOptions::LevelIsBoss()) success = success && GameOptions::LevelBossEaten;
    if (GameOptions::LevelIsGold) success = true;
    _levelSuccess = success;
    // A won level moves the new-skin progress on.
    if (success && _newUnlock != nullptr && _newUnlock->activeSelf()) {
        if (auto* progress = _newUnlock->GetComponentInChildren<UINewUnlock>()) progress->MoveUI();
    }

    // The handler that closed the previous result left the buttons locked. The elements hidden
    // below are shown again by ShowResults as the outcome needs them.
    SetButtonsInteractable(true);
    SetShown(Reason, false);
    SetShown(Coins, false);
    SetShown(Claim, false);
    SetShown(ClaimMore, false);
    SetShown(Skip, false);
    SetShown(Revive, false);
    SetShown(ScoreRecord, false);
    SetShown(BestRecord, false);
    SetShown(WellDone, false);
    SetShown(YouFailed, false);
    SetText(ScoreNormal, "");
    SetText(Score, "");

    double wait = 0;  // the next frame
    const std::string creature = success && GameOptions::LevelIsOpen() ? GameOptions::Open() : std::string();
    if (!creature.empty()) {
        if (Open != nullptr) Open->SetSprite("icon_reward");
        SetText(OpenName, CreatureName(creature));
        SetShown(OpenContainer, true);
        wait = kRevealSeconds;
    } else {
        SetShown(OpenContainer, false);
    }
    // Without this, a second Show during the reveal would leave two calls waiting, and a win would
    // add its bonus to LevelCoins twice.
    Scheduler::Cancel(_resultsCall);
    _resultsCall = Invoke(wait, [this, success] { ShowResults(success); });
    SDKManager::ShowNative();
}

void UIEndGame::ShowResults(bool success) {
    _resultsCall = 0;
    SetShown(OpenContainer, false);
    if (success) {
        if (Claim != nullptr) Claim->SetInteractable(true);
        if (ClaimMore != nullptr) ClaimMore->SetInteractable(true);
        GameEvents::TrackRvImpression("multiply_coins");
        if (GameAds::HasRewardedAd("level_win_mfzs")) {
            SetShown(Claim, false);
            SetShown(ClaimMore, true);
            // The plain claim is held back so that the ad offer stands alone at first. If
            // ClaimMore is pressed before that, Claim still appears but stays locked by
            // SetButtonsInteractable.
            Invoke(kEnableClaimSeconds, [this] { EnableClaim(); });
        } else {
            SetShown(Claim, true);
            if (ClaimMore != nullptr) ClaimMore->SetInteractable(false);
        }
        SetShown(Skip, false);
        SetShown(Coins, true);
        SetShown(Effect, true);
        SetText(ScoreNormal, LevelTitleUpper() + "\n" + Lang::Tr("完成!"));
        // Added before the amount is displayed, and before ApplyEndGameStuff reports LevelCoins
        // and a claim pays them.
        GameOptions::LevelCoins += GameOptions::LevelIsBoss() ? kBossBonus : kLevelBonus;
        SetText(CoinsAmount, std::to_string(RoundToInt(GameOptions::LevelCoins)));
    } else {
        SetShown(Claim, false);
        SetShown(ClaimMore, false);
        SetShown(Coins, false);
        SetShown(Effect, false);
        SetShown(Skip, true);
        SetText(ScoreNormal, "\n" + Lang::Tr("失败!"));
    }
    // Must come before ApplyEndGameStuff, which stores the high score: afterwards this score could
    // no longer exceed it and the record would not be shown.
    ScoreTexts(success);

    _canRevive = false;
    // A level can be revived once, and the button needs an ad ready. OnSkip reads _canRevive to
    // report whether the player turned a revive down.
    if (!success && !GameOptions::LevelRevived) {
        GameEvents::TrackRvImpression("revive");
        if (GameAds::HasRewardedAd("level_fail_mfzs")) {
            SetShown(Revive, true);
            _canRevive = true;
        }
    }
    SetText(ComboText, "");
    SetShown(Missions, false);
    if (GameOptions::LevelIsBoss() && !GameOptions::LevelBossEaten) {
        SetText(Score, "");
        SetText(BestRecord, "");
    }
    const bool endText = GameConfig::ABEndV2();
    SetShown(WellDone, endText && success);
    SetShown(YouFailed, endText && !success);
    _interstitialAdsShowed = false;
    // A loss is not booked here: until OnSkip the player may revive, and the mission, retry flag
    // and totals must still be untouched then.
    if (success) ApplyEndGameStuff();
    for (int level : kRateUsLevels) {
        if (_currentMission - 1 == level) SDKManager::ShowRatePrompt();
    }
}

// Picks the texts by outcome and level kind. A lost ordinary level shows the reason unless a
// hunter made the kill; a lost boss level adds nothing here.
void UIEndGame::ScoreTexts(bool success) {
    const bool boss = GameOptions::LevelIsBoss();
    if (success && !boss) {
        std::string text = "<color=#F9D041>" + Lang::Format("得分：{0}", GameOptions::LevelScore) + "</color>";
        const int km = GameOptions::LevelDistance();
        // At exactly 100 km the line is left out; from 101 it is shown. Each such line closes the
        // size tag that kLineOpen opens.
        if (static_cast<float>(km) > kDistanceLineKm)
            text += kLineOpen + Lang::Format("距离：{0} 公里", km) + "</size>";
        text += kLineOpen + Lang::Format("捕获鱼：{0}", GameOptions::LevelFishes) + "</size>";
        if (GameOptions::LevelSharks > 0)
            text += kLineOpen + Lang::Format("捕获鲨鱼：{0}", GameOptions::LevelSharks) + "</size>";
        SetText(Score, text);
    } else if (!success && !boss) {
        SetShown(Reason, !GameOptions::LevelKilledByHunter);
    } else if (success && boss) {
        SetText(Score, Lang::Format("得分：{0}", GameOptions::LevelFishes) + kLineOpen +
                           Lang::Format("捕获鱼：{0}", GameOptions::LevelFishes) + "</size>");
    }
    if (success) {
        // Equalling the best is no record: 1200 against 1200 shows the best score, 1201 shows the
        // record mark instead.
        const bool beaten = GameOptions::LevelScore > GameOptions::HighFishScore();
        SetText(BestRecord, Lang::Format("最佳：{0}", GameOptions::HighFishScore()));
        SetShown(BestRecord, !beaten);
        SetShown(ScoreRecord, beaten);
    } else {
        SetShown(BestRecord, false);
        SetShown(ScoreRecord, false);
    }
}

void UIEndGame::EnableClaim() {
    SetShown(Claim, true);
}

// Books the level once per Show. A win gets here from ShowResults and again from the claim
// buttons, and without the flag the second call would raise the mission and add the distance and
// sharks twice.
void UIEndGame::ApplyEndGameStuff() {
    if (_firedEndStuff) return;
    _firedEndStuff = true;
    ++_endStuffRuns;
    GameEvents::TrackEndGame();
    const bool done = GameMissions::Check();
    // A gold level goes on to the other branch even when its mission is unmet.
    if (!done && !GameOptions::LevelIsGold) {
        GameOptions::SetLevelRetry(true);
    } else {
        if (GameOptions::LevelIsBoss()) {
            // An eaten boss moves both the mission and the boss counter; otherwise both stay and
            // the level is marked for a retry.
            if (GameOptions::LevelBossEaten) {
                GameOptions::SetMission(GameOptions::Mission() + 1);
                GameOptions::SetBoss(GameOptions::Boss() + 1);
                GameOptions::SetLevelRetry(false);
            } else {
                GameOptions::SetLevelRetry(true);
            }
        } else {
            GameOptions::SetMission(GameOptions::Mission() + 1);
            GameOptions::SetLevelRetry(false);
        }
        GameOptions::SetHighFishScore(GameOptions::LevelScore);
    }
    GameOptions::SaveGeo();
    const int km = GameOptions::LevelDistance();
    GameOptions::SetTravelDistance(GameOptions::TravelDistance() + km);
    GameOptions::AddAchTraveDistance(km);
    GameOptions::SetSharksKill(GameOptions::SharksKill() + GameOptions::LevelSharks);
    GameOptions::AddAchsharksKill(GameOptions::LevelSharks);
    // The reward is reported to the nearest hundred with halves going to the even one: 345.6 gives
    // 300, 250 gives 200 and 350 gives 400.
    GameEvents::TrackDesignEvent("endgame_reward_coins",
                                 static_cast<float>(RoundHalfEven(GameOptions::LevelCoins / 100.0) * 100.0));
    // Integer division cuts down to the full hundred: 3799 coins are reported as 3700.
    GameEvents::TrackDesignEvent("endgame_total_coins", static_cast<float>(GameOptions::Coins() / 100 * 100));
    // Cleared last, since the win check in Show and the branch above both read it.
    GameOptions::LevelIsGold = false;
}

void UIEndGame::ReportLevel(bool finished) const {
    // By the number the level had when it ended: the bookkeeping may have moved on already.
    if (!AnalyticsSlot::has_value()) return;
    const std::string name = fmt::format("L_{}", _currentMission);
    if (finished) {
        AnalyticsSlot::value().FinishLevel(name, "");
    } else {
        AnalyticsSlot::value().FailLevel(name, "");
    }
}

// Pays the single reward, then leaves the screen. LevelCoins is read when the coins arrive, not at
// the press, so it must keep its value until then.
void UIEndGame::ClaimPlain(bool skipInter) {
    const auto arrive = [] {
        const int amount = RoundToInt(GameOptions::LevelCoins);
        GameOptions::SetCoins(GameOptions::Coins() + amount);
        GameEvents::TrackCoinsSource(amount, "endgame", "level");
    };
    const auto finished = [skipInter] {
        if (IMainScreens* main = MainScreens()) main->OnMenuOrNewSkin("post_level", skipInter);
    };
    if (CoinCollection != nullptr) {
        // The 10 is the number of coins in the flight, not the amount paid.
        CoinCollection->Spawn(10, arrive, finished);
    } else {
        // Without a flight both steps run at once in the same order, so the reward is stored
        // before the route to the menu starts.
        arrive();
        finished();
    }
}

void UIEndGame::OnClaim() {
    SetButtonsInteractable(false);
    // Usually booked by ShowResults already, in which case this returns at once.
    ApplyEndGameStuff();
    if (IMainScreens* main = MainScreens()) main->OnEndRegenerateMap();
    _showAds = GameOptions::NeedShowInterstitialAd();
    // When an interstitial is due, the menu route gets skipInter false; otherwise it is told to
    // skip one.
    ClaimPlain(!_showAds);
    GameEvents::TrackGameUI("no_thanks", _currentMission);
    TapFeedback();
    // This is the mission number from before the booking; Mission() itself may have moved on by
    // now.
    if (SDKManager::IsInterstitialAllowed("level_win", _currentMission - 1)) SDKManager::ShowInterstitial("level_win");
    ReportLevel(true);
    GameEvents::TrackDesignEvent("endgame", "claim");
}

void UIEndGame::OnClaimMore() {
    SetButtonsInteractable(false);
    ApplyEndGameStuff();
    if (IMainScreens* main = MainScreens()) main->OnEndRegenerateMap();
    GameEvents::TrackRvClicked("level_win_mfzs");
    _offer.Show(
        "level_win_mfzs",
        [this] {
            GameEvents::TrackRvWatched("multiply_coins");
            // Three times the rounded reward, so 345.6 pays 1038 rather than 1037.
            const auto arrive = [] {
                const int amount = 3 * RoundToInt(GameOptions::LevelCoins);
                GameOptions::SetCoins(GameOptions::Coins() + amount);
                GameEvents::TrackCoinsSource(amount, "endgame", "ads");
            };
            const auto finished = [] {
                // The player has just watched a rewarded ad, so the route is told to skip the
                // interstitial.
                if (IMainScreens* main = MainScreens()) main->OnMenuOrNewSkin("endgame", true);
            };
            if (CoinCollection != nullptr) {
                CoinCollection->Spawn(30, arrive, finished);
            } else {
                arrive();
                finished();
            }
        },
        [this] {
            // Without the ad's reward the player still gets the single reward, and no interstitial
            // follows.
            _showAds = false;
            ClaimPlain(true);
        });
    TapFeedback();
    GameEvents::TrackDesignEvent("endgame", "more");
}

void UIEndGame::OnRevive() {
    SetButtonsInteractable(false);
    GameEvents::TrackRvClicked("revive");
    _offer.Show(
        "level_fail_mfzs",
        [] {
            GameEvents::TrackRvWatched("revive");
            if (IMainScreens* main = MainScreens()) main->OnRevive();
        },
        [this] { SetButtonsInteractable(true); });
    TapFeedback();
}

void UIEndGame::OnSkip(bool isReset) {
    SetButtonsInteractable(false);
    // For a lost level this is where the booking happens, as ShowResults left it out.
    ApplyEndGameStuff();
    if (IMainScreens* main = MainScreens()) main->OnEndRegenerateMap();
    GameEvents::TrackGameUI(_canRevive ? "skip_revive" : "no_thanks", _currentMission);
    TapFeedback();
    if (IMainScreens* main = MainScreens()) main->OnMenuOrNewSkin("fail", false);
    // A restarted level has been booked and routed by now; just the failure report and the
    // interstitial are left out.
    if (isReset) return;
    ReportLevel(false);
    if (SDKManager::IsInterstitialAllowed("level_fail", _currentMission - 1))
        SDKManager::ShowInterstitial("level_fail");
}

}  // namespace shoal
