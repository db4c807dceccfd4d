/*
 * Holds decorations back until their level has come, then fades them in and lets them come and go.
 * Start either switches the object off and puts it on a shared waiting list, or draws the first
 * countdown. A level end takes the due ones off the list and calls Appear; after that Update
 * counts down and StartHideCycle runs the fades. The list holds plain pointers, so OnDestroy must
 * remove the object from it.
 */
#include "screens/missions/ShowAfterLevel.h"

#include <algorithm>
#include <vector>

#include "game/GameCore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "progression/GameOptions.h"
#include "render/SpriteRenderer.h"

namespace shoal {
namespace {

struct ShowList {
    std::vector<ShowAfterLevel*> waiting;
};

std::vector<ShowAfterLevel*>& WaitingList() {
    return Locator<ShowList>::value().waiting;
}

class LevelEndListener final : public ILevelEndListener {
public:
    // Inside this class the bare name means this method, so the qualified name is needed to reach
    // the component class.
    void ShowAfterLevel() override { shoal::ShowAfterLevel::OnLevelEnd(); }
};

LevelEndListener kListener;

// The sprite is the tween's target, which is how OnDestroy finds and stops it.
Tween FadeSprite(SpriteRenderer& sprite, const Color& to, float seconds) {
    SpriteRenderer* s = &sprite;
    return Tweens::ColorTo([s] { return s->color; }, [s](const Color& c) { s->color = c; }, to, seconds)
        .SetTarget(s)
        .SetLink(sprite.gameObject());
}

}  // namespace

ILevelEndListener& ShowAfterLevel::Listener() {
    return kListener;
}

void ShowAfterLevel::Register(ShowAfterLevel& show) {
    auto& list = WaitingList();
    // A second entry would make the decoration appear twice at one level end.
    if (std::find(list.begin(), list.end(), &show) == list.end()) list.push_back(&show);
}

size_t ShowAfterLevel::Waiting() {
    return WaitingList().size();
}

void ShowAfterLevel::OnLevelEnd() {
    const int level = GameOptions::Mission();
    auto& list = WaitingList();
    // Appear() may not touch the list, but keep the walk safe against it all the same.
    const std::vector<ShowAfterLevel*> due = [&] {
        std::vector<ShowAfterLevel*> out;
        for (ShowAfterLevel* show : list) {
            if (show->Mission <= level) out.push_back(show);
        }
        return out;
    }();
    // Uses the same test and the same `level` as the copy above, so exactly the ones about to
    // appear leave the list. At level 8, those with `Mission` 5 and 8 go and 9 stays.
    std::erase_if(list, [level](const ShowAfterLevel* show) { return show->Mission <= level; });
    for (ShowAfterLevel* show : due) show->Appear();
}

void ShowAfterLevel::Awake() {
    std::vector<SpriteRenderer*> sprites;
    gameObject().GetComponentsInChildren(sprites, true);
    if (!sprites.empty()) {
        _sprite = sprites.front();
        _spriteColor = _sprite->color;
        // Same colour with alpha 0, so the hide cycle changes only the transparency.
        _empty = Color(_spriteColor.r, _spriteColor.g, _spriteColor.b, 0);
    }
}

void ShowAfterLevel::Start() {
    // With `Mission` 8 the object still waits when the stored level is 8, and is shown from the
    // start at 9.
    if (Mission >= GameOptions::Mission()) {
        gameObject().SetActive(false);
        Register(*this);
    } else {
        _hideTime = NextHideTime();
    }
}

void ShowAfterLevel::OnDestroy() {
    std::erase(WaitingList(), this);
    if (_sprite != nullptr) Tweens::Kill(_sprite);
}

void ShowAfterLevel::Appear() {
    gameObject().SetActive(true);
    _hideTime = NextHideTime();
    if (_sprite == nullptr) return;
    _sprite->color = Color(0, 0, 0, 0);
    FadeSprite(*_sprite, _spriteColor, kFadeInSeconds);
}

void ShowAfterLevel::Update() {
    if (GameOptions::Mission() <= Mission || _sprite == nullptr) return;
    // Boss levels switch the renderer and leave the colour to the tweens. The return also holds
    // the countdown.
    if (GameOptions::LevelIsBoss() && !ShowOnBoss) {
        _sprite->SetEnabled(false);
        return;
    }
    _sprite->SetEnabled(true);
    // The countdown stays at or below zero until the cycle completes, so without this a new cycle
    // would start every frame.
    if (_cycling) return;
    _hideTime -= Time::DeltaTime();
    if (_hideTime <= 0) StartHideCycle();
}

void ShowAfterLevel::StartHideCycle() {
    _cycling = true;
    // With both fades of 3 seconds, a whole cycle takes 11 to 21 seconds.
    const float away = Random::Range(5.0f, 15.0f);
    Sequence cycle = Tweens::NewSequence();
    cycle.Append(FadeSprite(*_sprite, _empty, kFadeSeconds));
    cycle.AppendInterval(away);
    cycle.Append(FadeSprite(*_sprite, _spriteColor, kFadeSeconds));
    cycle.SetTarget(_sprite);
    cycle.OnComplete([this] {
        _cycling = false;
        _hideTime = NextHideTime();
    });
}

float ShowAfterLevel::NextHideTime() {
    return Random::Range(20.0f, 45.0f);
}

}  // namespace shoal
