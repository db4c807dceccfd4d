#pragma once

#include "game/GameHooks.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class SpriteRenderer;

// A scene decoration that appears from a given level on: hidden until the player has passed
// level `Mission`, then faded in at a level end; once shown it now and then fades out for a few
// seconds and back, and on boss levels it stays away unless `ShowOnBoss`.
class ShowAfterLevel final : public Component {
public:
    bool ShowOnBoss = false;
    int Mission = 8;

    // Keeps `show` until a level end reaches its level.
    static void Register(ShowAfterLevel& show);
    // A level ended: every waiting decoration whose level has come fades in.
    static void OnLevelEnd();
    static size_t Waiting();

    // What the game driver tells at every level end (installed through GameHooks).
    static ILevelEndListener& Listener();

    static constexpr float kFadeInSeconds = 0.8f;
    static constexpr float kFadeSeconds = 3.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Appear();
    void StartHideCycle();
    static float NextHideTime();

    SpriteRenderer* _sprite = nullptr;
    Color _spriteColor{1, 1, 1, 1};
    Color _empty{1, 1, 1, 0};
    float _hideTime = 0;
    bool _cycling = false;
};

}  // namespace shoal
