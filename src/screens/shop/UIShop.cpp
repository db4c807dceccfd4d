/*
 * Runs the skin shop: three pages of skin buttons, a preview of the worn skin, a random unlock for
 * coins and ads that give a skin or coins. Build creates the buttons from the roster and wires the
 * widgets, Start connects the buttons to their handlers, and the handlers change the stored
 * options and then call UpdateUI to redraw from them. _busy blocks input and redrawing while a
 * coin unlock or a skin ad runs, so it has to be cleared before the closing UpdateUI. Ad callbacks
 * may outlive the shop and test _alive first.
 */
#include "screens/shop/UIShop.h"

#include <fmt/format.h>

#include "actors/PlayerTargetBehaviour.h"
#include "game/GameCore.h"
#include "platform/Input.h"
#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/CoinFlight.h"
#include "screens/IMainScreens.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenRoutes.h"
#include "screens/shop/SkinPreview.h"
#include "screens/shop/SpecialSkins.h"
#include "screens/shop/UIShopButton.h"
#include "services/GameAds.h"
#include "services/GameEvents.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

RectTransform* RectOf(GameObject* object) {
    return object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
}

// Both arrays are indexed by page number and have to keep the same order. It is also the enum's
// order less one, which Build relies on when it sorts entries into pages.
constexpr UIShopButtonType kPanelTypes[] = {UIShopButtonType::Common, UIShopButtonType::Rare,
                                            UIShopButtonType::Legendary};
constexpr std::string_view kPageNames[] = {"Common", "Rare", "Legendary"};

// Skin buttons sit in rows of five, the rows centred on the panel.
constexpr int kColumns = 5;
constexpr float2 kCell{156, 156};

// Places button `index` of `count` around the panel's centre, the first row on top. With 9 buttons
// there are 2 rows: index 0 lands at (-312, 78). The last row holds 4, so index 5 starts it at
// (-234, -78).
void PlaceInGrid(UIShopButton& button, int index, int count) {
    auto* rect = button.gameObject().GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const int rows = (count + kColumns - 1) / kColumns;
    const int row = index / kColumns;
    // Rows before the last are full; the last takes the remainder, so a short row is centred by
    // its own length.
    const int inRow = row + 1 < rows ? kColumns : count - row * kColumns;
    const int column = index % kColumns;
    rect->anchoredPosition = float2((static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * kCell.x,
                                    (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * kCell.y);
}

}  // namespace

UIShop& UIShop::Build(GameObject& parent, IMainScreens* mainScreens, std::string_view name) {
    const UiLayout layout = UiLayout::Build("shop_panel", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) {
        // Without its layout the shop is an empty panel that still closes with the back key.
        root = &UiBuilder::CreatePanel(std::string(name), parent, UiAnchors::Stretch()).gameObject();
    }
    root->SetName(std::string(name));
    if (root->GetComponent<Panel>() == nullptr) root->AddComponent<Panel>();

    // The skins go onto their panels before the shop wakes, so it finds them all.
    const bool newUnlock = GameConfig::ABNewUnlock();
    std::vector<ShopEntry> pages[3];
    for (ShopEntry& entry : ShopRoster::Load()) {
        // Common (1) becomes page 0 and Legendary (3) page 2; None gives -1 and is dropped.
        const int page = static_cast<int>(entry.type) - 1;
        if (page < 0 || page > 2) continue;
        // Without the new-skin progress croco and dyno cannot be won: the shop leaves them out.
        if (!newUnlock && (entry.id == "croco" || entry.id == "dyno")) continue;
        pages[page].push_back(std::move(entry));
    }
    std::vector<UIShopButton*> made;
    for (int page = 0; page < 3 && !layout.empty(); ++page) {
        GameObject* grid = layout.FindObject(kPageNames[page]);
        if (grid == nullptr) continue;
        const int count = static_cast<int>(pages[page].size());
        for (int i = 0; i < count; ++i) {
            // Buttons that could not be made are left out of `made`, so the later loops over
            // _buttons need no null test. Their grid place stays empty, as `count` still includes
            // them.
            UIShopButton* button = UIShopButton::Build(*grid, pages[page][static_cast<size_t>(i)]);
            if (button == nullptr) continue;
            PlaceInGrid(*button, i, count);
            made.push_back(button);
        }
    }

    // Awake uses none of the fields filled in below, but Start walks _buttons, so they have to be
    // set before Start runs.
    UIShop& shop = root->AddComponent<UIShop>();
    shop.main = mainScreens;
    shop._buttons = std::move(made);
    if (!layout.empty()) {
        shop.Title = layout.Find<Text>("Title");
        shop.Descr = layout.Find<Text>("Descr");
        shop.ScrollSnap = layout.Find<ScrollView>("ScrollSnap");
        shop.ScrollLeft = layout.Find<Button>("ScrollLeft");
        shop.ScrollRight = layout.Find<Button>("ScrollRight");
        shop.Fishes = layout.FindObject("Fishes");
        shop.Price = layout.Find<Text>("PriceGroup/Price");
        shop.PriceGroup = layout.FindObject("PriceGroup");
        shop.Unlock = layout.Find<Button>("Unlock");
        shop.UnlockAds = layout.Find<Button>("UnlockAds");
        shop.AddCoins = layout.Find<Button>("AddCoins");
        shop.Soon = layout.FindObject("Soon");
        shop.RandomUnlockText = layout.Find<Text>("Unlock/RandomUnlockText");
        shop.Coins = layout.Find<Text>("Wallet/Coins");
        shop.Close = layout.Find<Button>("Close");
        shop.SkinName = layout.Find<Text>("SkinName");
    }
    // What the layout gave is remembered now, as the shop's creation would.
    if (shop.Descr != nullptr) shop._defaultDescrText = shop.Descr->text();
    // UpdateUI moves both rectangles, so the layout's own positions have to be read before its
    // first call.
    if (auto* rect = RectOf(shop.Unlock != nullptr ? &shop.Unlock->gameObject() : nullptr))
        shop._unlockPos = rect->anchoredPosition;
    if (auto* rect = RectOf(shop.PriceGroup)) shop._pricePos = rect->anchoredPosition;
    if (shop.Soon != nullptr) {
        if (auto* soon = shop.Soon->GetComponent<Text>()) shop._soonText = soon->text();
    }
    if (shop.ScrollSnap != nullptr) {
        // The handler captures the shop by reference; OnDestroy uses the kept subscription to
        // remove it.
        shop._pageChanged = shop.ScrollSnap->onPageChanged.Subscribe([&shop](int) {
            GameEvents::TrackUI(fmt::format("skin_menu-{}", shop.GetSkinType()));
            if (shop.Descr != nullptr) shop.Descr->SetText(shop._defaultDescrText);
            // The condition shown belonged to the panel left behind.
            shop._unlockAdsSkin.clear();
            shop._unlockAdsButton = nullptr;
            shop.UpdateUI();
        });
    }
    // A button missing from the layout is skipped, so the shop works with whatever widgets were
    // found.
    auto bind = [&shop](Button* button, void (UIShop::*handler)()) {
        if (button != nullptr) button->AddListener([&shop, handler] { (shop.*handler)(); });
    };
    bind(shop.ScrollLeft, &UIShop::OnScrollLeft);
    bind(shop.ScrollRight, &UIShop::OnScrollRight);
    bind(shop.Unlock, &UIShop::OnUnlock);
    bind(shop.UnlockAds, &UIShop::OnUnlockAds);
    bind(shop.AddCoins, &UIShop::RewardCoins);
    if (shop.Close != nullptr) {
        shop.Close->AddListener([&shop] {
            if (IMainScreens* routes = RoutesOf(shop.main)) routes->OnShopClose();
        });
    }
    root->SetActive(false);
    return shop;
}

// ---- Lifecycle ----

void UIShop::Awake() {
    _group = GetComponent<ToggleGroup>();
    if (_group == nullptr) _group = &gameObject().AddComponent<ToggleGroup>();
    _group->allowSwitchOff = true;
}

void UIShop::Start() {
    for (UIShopButton* button : _buttons) {
        if (Toggle* toggle = button->toggle()) {
            toggle->SetGroup(_group);
            // Only switching on counts. When one toggle replaces another in the group, the one
            // going off must not select its own skin.
            toggle->onValueChanged.Subscribe([this, button](bool on) {
                if (on) OnShopValueChanged(*button);
            });
        }
        // Rare and legendary buttons also react to a plain click, which shows their condition and
        // may offer the ad.
        if (button->Type != UIShopButtonType::Common && button->button() != nullptr) {
            button->button()->AddListener([this, button] { OnShopInfoClick(*button); });
        }
    }
    // The stored skin equals the name passed here, so without `force` the call would return early
    // and no preview would be built.
    UpdateFishSkin(GameOptions::FishSkin(), true);
    UpdateUI();
}

// The back key is ignored during an unlock or a skin ad. Otherwise SDKManager is asked first, and
// the shop closes only if it did not take the key.
void UIShop::LateUpdate() {
    if (!Input::BackPressed() || _busy) return;
    if (SDKManager::BackPressed()) return;
    if (IMainScreens* routes = RoutesOf(main)) routes->OnShopClose();
}

// Pending work is cut off here: the flag turns late ad callbacks away, and the kill reaches the
// jump tweens, which carry the shop as their target.
void UIShop::OnDestroy() {
    *_alive = false;
    Tweens::Kill(this);
    if (ScrollSnap != nullptr) ScrollSnap->onPageChanged.Unsubscribe(_pageChanged);
}

// ---- Operations ----

Panel& UIShop::panel() const {
    // Build makes the root a panel whether or not the layout loads.
    return *gameObject().GetComponent<Panel>();
}

void UIShop::Show() {
    RefreshCoins();
    for (UIShopButton* button : _buttons) button->UpdateUI();
    UpdateUI();
    GameEvents::TrackUI(fmt::format("skin_menu-{}", GetSkinType()));
}

// Without a scroll view the shop counts as standing on page 0, the common one.
int UIShop::Page() const {
    return ScrollSnap != nullptr ? ScrollSnap->currentPage() : 0;
}

std::string_view UIShop::GetSkinType() const {
    // The clamp keeps the index inside kPanelTypes whatever page the scroll view reports.
    const int page = std::clamp(Page(), 0, 2);
    return ShopPanelName(kPanelTypes[page]);
}

// Counts only skins that have a button here, so the price follows what this shop lists and not the
// whole catalogue.
int UIShop::ClosedCommon() const {
    int closed = 0;
    for (const UIShopButton* b : _buttons) {
        if (b->Type == UIShopButtonType::Common && !GameOptions::FishSkinIsOpen(b->Id)) ++closed;
    }
    return closed;
}

int UIShop::TotalCommon() const {
    int total = 0;
    for (const UIShopButton* b : _buttons) total += b->Type == UIShopButtonType::Common ? 1 : 0;
    return total;
}

UIShopButton* UIShop::FindButton(std::string_view id) const {
    for (UIShopButton* b : _buttons) {
        if (b->Id == id) return b;
    }
    return nullptr;
}

void UIShop::RefreshCoins() {
    if (Coins != nullptr) Coins->SetText(GameOptions::CoinsText());
}

void UIShop::ShowSkinName() {
    if (SkinName == nullptr) return;
    // The worn skin may have no button, for example croco when it was left out of the pages; the
    // label is then blank.
    const UIShopButton* button = FindButton(_fishType);
    SkinName->SetText(button != nullptr && !button->Name.empty() ? Lang::Tr(button->Name) : std::string());
}

// Redraws everything that depends on the page, the coins and the ads. The early return also holds
// _priceForOpen still during an unlock, so the price charged at the end is the one checked at the
// tap.
void UIShop::UpdateUI() {
    if (_busy) return;
    ShowSkinName();
    const int page = Page();
    SetShown(ScrollLeft, page != 0);
    SetShown(ScrollRight, page != 2);
    SetShown(Descr, page == 1 || page == 2);

    const int closed = ClosedCommon();
    _priceForOpen = GameOptions::FishSkinOpenPrice(closed, TotalCommon());
    if (Price != nullptr) Price->SetText(fmt::format("{}", _priceForOpen));

    // Everything optional is hidden first, so each page below only has to show what it needs and
    // nothing remains from the page before.
    SetShown(Unlock, false);
    SetShown(UnlockAds, false);
    SetShown(AddCoins, false);
    SetShown(PriceGroup, false);
    SetShown(Soon, false);

    const bool coinsAd = GameAds::HasRewardedAd(kCoinsAd);
    RectTransform* unlockRect = RectOf(Unlock != nullptr ? &Unlock->gameObject() : nullptr);
    RectTransform* priceRect = RectOf(PriceGroup);
    // Without a coin ad AddCoins is hidden, and the unlock button and price move to the middle: a
    // layout position of (-120, 40) becomes (0, 40). The height is kept.
    if (unlockRect != nullptr) unlockRect->anchoredPosition = coinsAd ? _unlockPos : float2(0, _unlockPos.y);
    if (priceRect != nullptr) priceRect->anchoredPosition = coinsAd ? _pricePos : float2(0, _pricePos.y);

    if (page == 0) {
        if (Title != nullptr) Title->SetText(Lang::Tr("普通"));
        if (Unlock != nullptr) Unlock->SetInteractable(true);
        SetShown(Unlock, closed > 0);
        SetShown(PriceGroup, closed > 0);
        SetShown(AddCoins, coinsAd);
        std::string text = Lang::Tr("随机解锁");
        if (closed == 0) {
            text = Lang::Tr("无解锁皮肤");
            // UpdateUI is also what enables the button again, at the top of this branch, after
            // OnUnlock has disabled it.
            if (Unlock != nullptr) Unlock->SetInteractable(false);
        } else if (GameOptions::Coins() < _priceForOpen) {
            text = Lang::Tr("金币不足");
            if (Unlock != nullptr) Unlock->SetInteractable(false);
        }
        if (RandomUnlockText != nullptr) RandomUnlockText->SetText(std::move(text));
        return;
    }
    if (Title != nullptr) Title->SetText(page == 1 ? Lang::Tr("稀有") : Lang::Tr("史诗"));
    // Gives "skin_rare" or "skin_legendary". OnUnlockAds builds the same string, so the
    // availability test, the tracking and the ad shown all name one placement.
    const std::string location = fmt::format("skin_{}", GetSkinType());
    const bool offer = !_unlockAdsSkin.empty() && GameAds::HasRewardedAd(location);
    SetShown(UnlockAds, offer);
    if (offer) GameEvents::TrackRvImpression(location);
}

// Wears a skin: stores it, rebuilds the preview and passes it to the player if there is one.
// Without `force` a skin that is already stored is skipped, preview included.
void UIShop::UpdateFishSkin(const std::string& name, bool force) {
    if (!force && name == GameOptions::FishSkin()) return;
    GameOptions::SetFishSkin(name);
    if (_fishObject != nullptr) GameObject::Destroy(*_fishObject);
    // Both pointers are cleared because the new objects are made only if Fishes exists; otherwise
    // they would point at the destroyed preview.
    _fishObject = nullptr;
    _preview = nullptr;
    if (Fishes != nullptr) {
        RectTransform& rect = UiBuilder::CreateElement("Model", *Fishes, UiAnchors::Stretch());
        _fishObject = &rect.gameObject();
        _fishObject->transform().localScale = float3(kPreviewScale);
        _preview = &_fishObject->AddComponent<SkinPreview>();
        _preview->SetSkin(name);
    }
    _fishType = name;
    ShowSkinName();
    if (PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance()) player->UpdateFishSkin(name);
}

void UIShop::OnScrollLeft() {
    if (ScrollSnap != nullptr && !_busy) ScrollSnap->PreviousPage();
}

void UIShop::OnScrollRight() {
    if (ScrollSnap != nullptr && !_busy) ScrollSnap->NextPage();
}

void UIShop::OnShopValueChanged(UIShopButton& button) {
    UpdateFishSkin(button.Id, false);
    for (UIShopButton* b : _buttons) b->UpdateUI();
    TapFeedback();
}

void UIShop::OnShopInfoClick(UIShopButton& button) {
    const SkinCondition condition = SpecialSkinCondition(button.Id);
    if (Descr != nullptr) {
        Descr->SetText(condition.text);
        Descr->gameObject().SetActive(true);
    }
    _unlockAdsButton = &button;
    // An unmet condition clears the id, which makes UpdateUI hide the ad button that an earlier
    // click may have brought up.
    _unlockAdsSkin = condition.met ? button.Id : std::string();
    UpdateUI();
}

// ---- Random unlock ----

void UIShop::OnUnlock() {
    // Coins equal to the price are enough. Nothing is paid yet: JumpNext takes the coins when the
    // prize lands.
    if (_busy || GameOptions::Coins() < _priceForOpen) return;
    std::vector<UIShopButton*> closed;
    for (UIShopButton* b : _buttons) {
        if (b->Type == UIShopButtonType::Common && b->NotOpen()) closed.push_back(b);
    }
    if (closed.empty()) return;
    _busy = true;
    if (ScrollSnap != nullptr) ScrollSnap->scrollEnabled = false;
    TapFeedback();
    if (Unlock != nullptr) Unlock->SetInteractable(false);

    // Half of the closed skins jump as a tease (the same one may come up twice); the last is the prize.
    std::vector<UIShopButton*> order;
    // With 8 closed skins there are 4 teasers and a fifth pick as the prize; with one closed skin
    // there are none, and it is the prize at once. Each pick is drawn from all the closed skins,
    // so a teaser can also be the prize.
    const size_t teasers = closed.size() / 2;
    for (size_t i = 0; i <= teasers; ++i) order.push_back(closed[Random::Range(0, static_cast<int>(closed.size()))]);
    _lastJumps.clear();
    for (const UIShopButton* b : order) _lastJumps.push_back(b->Id);
    JumpNext(std::move(order), 0);
}

// Plays one jump and starts the next from its completion, so the jumps run one after another.
// `order` must not be empty and `index` has to lie inside it; OnUnlock ensures both.
void UIShop::JumpNext(std::vector<UIShopButton*> order, size_t index) {
    UIShopButton* button = order[index];
    Transform& t = button->transform();
    GameCore::Driver().DoVibrate();
    // Worked out before the lambda below, which moves `order` away.
    const bool prize = index + 1 == order.size();
    // The jump ends where it began, so the button keeps its place in the grid.
    Tweens::LocalJump(t, t.localPosition, kJumpPower, kJumps, kJumpSeconds)
        .SetTarget(this)
        .OnComplete([this, button, prize, order = std::move(order), index]() mutable {
            if (!prize) {
                JumpNext(std::move(order), index + 1);
                return;
            }
            // The total is read afresh, not remembered from the tap, so coins added during the
            // jumps are kept: 500 coins, 100 more on the way and a price of 300 leave 300.
            GameOptions::SetCoins(GameOptions::Coins() - _priceForOpen);
            GameEvents::TrackSkinUnlocked(button->Num, "coins");
            RefreshCoins();
            // The skin is opened before it is worn and before the buttons are refreshed, so that
            // they redraw from the new state.
            button->Open();
            UpdateFishSkin(button->Id, true);
            for (UIShopButton* b : _buttons) b->UpdateUI();
            FinishUnlock();
        });
}

void UIShop::FinishUnlock() {
    if (ScrollSnap != nullptr) ScrollSnap->scrollEnabled = true;
    // Cleared before UpdateUI, which would otherwise return at once and leave the old price and
    // buttons.
    _busy = false;
    UpdateUI();
}

// ---- Ads ----

void UIShop::OnUnlockAds() {
    if (_busy || _unlockAdsSkin.empty()) return;
    _busy = true;
    const std::string location = fmt::format("skin_{}", GetSkinType());
    GameEvents::TrackRvClicked(location);
    // Button and location are fixed before the ad. A page change meanwhile clears _unlockAdsSkin
    // and changes GetSkinType, but the reward still goes to the skin that was asked for.
    UIShopButton* button = FindButton(_unlockAdsSkin);
    GameAds::ShowRewardedAd(location, [this, alive = std::weak_ptr<bool>(_alive), button, location](bool rewarded) {
        // Two cases end here: the shop's memory is gone and the weak pointer has expired, or
        // OnDestroy has run and set the flag to false.
        if (const auto live = alive.lock(); !live || !*live) return;
        if (rewarded && button != nullptr) {
            GameEvents::TrackSkinUnlocked(button->Num, "reward");
            button->Open();
            UpdateFishSkin(button->Id, true);
            for (UIShopButton* b : _buttons) b->UpdateUI();
            // Only a reward ends the offer; after an ad broken off early the id stays, and
            // UpdateUI can show the button again.
            _unlockAdsSkin.clear();
            GameEvents::TrackRvWatched(location);
        }
        _busy = false;
        UpdateUI();
    });
    TapFeedback();
}

void UIShop::RewardCoins() {
    // Stops a second request while the video or the coin flight runs. UpdateUI never enables this
    // button, so each path that ends with a live shop has to do it.
    if (AddCoins != nullptr) AddCoins->SetInteractable(false);
    const std::weak_ptr<bool> alive = _alive;
    auto live = [alive] {
        const auto flag = alive.lock();
        return flag && *flag;
    };
    SDKManager::ShowVideo(kCoinsAd, [this, live](bool rewarded) {
        if (!live()) return;
        if (!rewarded) {
            if (AddCoins != nullptr) AddCoins->SetInteractable(true);
            return;
        }
        // The coins are stored before the flight starts, so the animation affects only the
        // display: the first refresh already shows the full new total.
        GameOptions::SetCoins(GameOptions::Coins() + kRewardCoins);
        auto arrived = [this, live] {
            if (live()) RefreshCoins();
        };
        auto done = [this, live] {
            if (!live()) return;
            RefreshCoins();
            if (AddCoins != nullptr) AddCoins->SetInteractable(true);
            UpdateUI();
        };
        if (CoinCollection != nullptr) {
            CoinCollection->Spawn(kRewardFlightCoins, arrived, done);
        } else {
            // With no coin flight to wait for, the closing step runs directly, so the label and
            // button are restored either way.
            done();
        }
    });
}

}  // namespace shoal
