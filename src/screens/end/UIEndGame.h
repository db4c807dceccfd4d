#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "screens/IScreen.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class GameObject;
class ICoinFlight;
class Image;
class Text;

// The end of a level (panel "End"): won or lost, the result texts, the creature a level ending in
// 5 opens, a revive for an ad after a failure, and after a success the level's coins or three
// times as many for an ad. The level's bookkeeping runs exactly once per showing; then the screen
// controller takes the player to the menu or the new-skin screen.
class UIEndGame final : public Component, public IScreen {
public:
    // ---- Scene values ----
    GameObject* Effect = nullptr;  // the success decoration
    Text* ScoreNormal = nullptr;
    Text* Score = nullptr;
    Text* BestRecord = nullptr;
    Text* ComboText = nullptr;
    GameObject* ScoreRecord = nullptr;  // the new-record badge
    GameObject* Reason = nullptr;       // why a starved shark failed
    GameObject* Missions = nullptr;
    GameObject* Coins = nullptr;  // the reward's group
    Text* CoinsAmount = nullptr;  // the reward in it
    ICoinFlight* CoinCollection = nullptr;
    Button* Revive = nullptr;
    Button* Skip = nullptr;
    Button* Claim = nullptr;
    Button* ClaimMore = nullptr;
    Image* Open = nullptr;
    Text* OpenName = nullptr;
    GameObject* OpenContainer = nullptr;
    GameObject* WellDone = nullptr;
    GameObject* YouFailed = nullptr;

    static constexpr float kRevealSeconds = 2.0f;
    static constexpr float kEnableClaimSeconds = 1.5f;
    static constexpr int kBossBonus = 1000;
    static constexpr int kLevelBonus = 100;

    // Binds the buttons; called once the scene values are set.
    void Bind();
    void Show() override;
    void OnRevive();
    void OnClaim();
    void OnClaimMore();
    void OnSkip(bool isReset);
    void ApplyEndGameStuff();
    void EnableClaim();
    void SetButtonsInteractable(bool inter);

    // Read by tests.
    bool levelSuccess() const { return _levelSuccess; }
    bool canRevive() const { return _canRevive; }
    bool firedEndStuff() const { return _firedEndStuff; }
    int endStuffRuns() const { return _endStuffRuns; }

private:
    void ShowResults(bool success);
    void ScoreTexts(bool success);
    // The plain reward: 10 coins fly, the rounded level coins arrive, then the menu.
    void ClaimPlain(bool skipInter);
    void ReportLevel(bool finished) const;

    bool _showAds = true;
    bool _interstitialAdsShowed = false;
    int _currentMission = 0;
    bool _firedEndStuff = false;
    bool _canRevive = false;
    bool _levelSuccess = false;
    int _endStuffRuns = 0;
    uint64_t _resultsCall = 0;
    GameObject* _newUnlock = nullptr;
    RewardedOffer _offer;
};

}  // namespace shoal
