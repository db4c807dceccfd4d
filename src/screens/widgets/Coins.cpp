/*
 * Keeps a text element showing one of three numbers, picked by Type. Game events and lifecycle
 * calls lead to UpdateUI, which reads the number and either writes it at once through SetNow or
 * starts a tween that steps _val towards it. _val is the number on screen and _newVal the one last
 * read, while _busy keeps a second count from starting over a running one.
 */
#include "screens/widgets/Coins.h"

#include <fmt/format.h>

#include "game/GameCore.h"
#include "platform/Rounding.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {

// shownText returns a reference, so the empty result has to be an object that outlives the call.
const std::string kNoText;

// The shake of a wallet that receives coins: mostly up and down, a few hops, whole units.
constexpr float3 kShakeStrength{1, 15, 1};
constexpr int kShakeVibrato = 5;
constexpr float kShakeRandomness = 2;

// The wallet is read again when a level ends; both level numbers follow the eaten fish.
Event<>& EventFor(CoinType type) {
    return type == CoinType::Coins ? GameCore::OnLevelEnd : GameCore::OnFishEated;
}

}  // namespace

Coins& Coins::Build(GameObject& parent, CoinType type, bool useShort) {
    const UiLayout layout = UiLayout::Build("widget_coins", &parent);
    Text* text = layout.root() != nullptr ? layout.Find<Text>("Value") : nullptr;
    if (text == nullptr) {
        text = &UiBuilder::CreateText("Coins", parent, UiAnchors::Center({260, 80}), "", 48);
    }
    // Type goes in through the constructor because OnEnable and OnDisable choose their event by
    // it. Changed in between, it would unsubscribe from a different event than it subscribed to.
    Coins& coins = text->gameObject().AddComponent<Coins>(type, useShort);
    if (layout.root() != nullptr) {
        coins._icon = layout.FindObject("Coin");
        Image* icon = coins._icon != nullptr ? coins._icon->GetComponent<Image>() : nullptr;
        if (icon != nullptr && type == CoinType::Fishes) icon->SetSprite("icon_fish");
    }
    return coins;
}

Coins& Coins::Attach(Text& text, CoinType type, bool useShort) {
    return text.gameObject().AddComponent<Coins>(type, useShort);
}

// ---- Lifecycle ----

void Coins::Awake() {
    _newVal = -1;
    _text = GetComponent<Text>();
    _init = false;
}

void Coins::OnEnable() {
    _subscription = EventFor(Type).Subscribe([this] { UpdateUI(false); });
    UpdateUI(false);
}

void Coins::Start() {
    UpdateUI(false);
}

void Coins::LateUpdate() {
    // Level coins are read each frame and written straight to the text, past UpdateUI and its
    // animation.
    if (Type == CoinType::LevelCoins) {
        _val = RoundToInt(GameOptions::LevelCoins);
        UpdateUIText();
    }
    if (NoAnimation) UpdateUI(false);
}

void Coins::OnDisable() {
    EventFor(Type).Unsubscribe(_subscription);
    _subscription = 0;
}

// ---- Operations ----

int Coins::CurrentValue() const {
    switch (Type) {
        case CoinType::Fishes: return GameOptions::LevelFishes;
        case CoinType::Coins: return GameOptions::Coins();
        case CoinType::LevelCoins: return RoundToInt(GameOptions::LevelCoins);
    }
    return 0;
}

void Coins::UpdateUI(bool now) {
    const int v = CurrentValue();
    _newVal = v;
    const bool levelValue = Type != CoinType::Coins && _init;
    // A wallet showing 120 that now reads 170 counts through the steps between, and a drop to 70
    // does the same. A display at 0 jumps straight to its value, so the first fill is not
    // animated.
    if (now || levelValue || NoAnimation || v == _val || _val <= 0) {
        SetNow(v);
    } else if (!_busy) {
        StartCountUp();
    }
    _init = true;
}

void Coins::SetNow(int value) {
    _val = value;
    UpdateUIText();
}

void Coins::StartCountUp() {
    _busy = true;
    Tweens::ShakePosition(transform(), kCountSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true, true);
    Tweens::Int(_val, _newVal, kCountSeconds,
                [this](int value) {
                    // Each step is stored in _val, so a later UpdateUI compares the new number
                    // with what is on screen.
                    _val = value;
                    UpdateUIText();
                })
        .SetTarget(this)
        .SetLink(gameObject())
        .OnComplete([this] {
            UpdateUIText();
            _busy = false;
        });
}

void Coins::UpdateUIText() {
    if (_text == nullptr) return;
    _text->SetText(UseShort ? GameOptions::CoinsShortText(_val) : fmt::format("{}", _val));
}

const std::string& Coins::shownText() const {
    return _text != nullptr ? _text->text() : kNoText;
}

}  // namespace shoal
