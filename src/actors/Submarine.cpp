/*
 * Moves one decoration along straight lines through the origin, with a countdown between passes.
 * Update runs the countdown and starts a pass; the end of the pass's tween draws the next pause,
 * so the two take turns through the shared timer. Until the mission is reached the object is
 * inactive, and a level-end event wakes it.
 */
#include "actors/Submarine.h"

#include <cmath>

#include "actors/Steering.h"
#include "game/GameCore.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "progression/GameOptions.h"
#include "render/SpriteRenderer.h"

namespace shoal {

bool Submarine::LevelReached(int mission) {
    return GameOptions::Mission() > mission;
}

void Submarine::Awake() {
    _sprite = gameObject().GetComponentInChildren<SpriteRenderer>(true);
    if (_sprite) {
        _spriteColor = _sprite->color;
        _empty = Color(float3(_spriteColor), 0.0f);
        _sprite->color = _empty;
    }
    _spawnTime = Random::Range(TimeFrom, TimeTo);
}

void Submarine::Start() {
    if (LevelReached(Mission)) return;
    // Hidden until a level end finds the player past its level.
    _levelEndToken = GameCore::OnLevelEnd.Subscribe([this] {
        if (LevelReached(Mission)) gameObject().SetActive(true);
    });
    gameObject().SetActive(false);
}

void Submarine::OnDestroy() {
    GameCore::OnLevelEnd.Unsubscribe(_levelEndToken);
}

void Submarine::Update() {
    if (!LevelReached(Mission)) return;
    _spawnTime -= Time::DeltaTime();
    if (_spawnTime < 0) Pass();
}

void Submarine::Pass() {
    // Far longer than the 60-second crossing, so Update cannot start a second pass before the
    // tween's end sets the real pause.
    _spawnTime = 9999;
    const float a = Random::Range(0.0f, 8.0f);
    const float r = Random::Range(800.0f, 900.0f);
    Transform& t = transform();
    const float3 from(r * std::sin(a), 0, r * std::cos(a));
    t.localPosition = from;
    t.localScale = float3(Random::Range(10.0f, 15.0f));
    // Reads the position set above, so the placement has to come first.
    t.SetRotation(steering::LookAlong(float3(0) - t.position()));
    // With a = 0 and r = 800 it goes from z = 800 to z = -800, about 27 units a second.
    Tweens::LocalMove(t, -from, 60).OnComplete([this] {
        FadeTo(_empty);
        _spawnTime = Random::Range(TimeFrom, TimeTo);
    });
    FadeTo(_spriteColor);
}

void Submarine::FadeTo(const Color& color) {
    if (!_sprite) return;
    SpriteRenderer* s = _sprite;
    Tweens::ColorTo([s] { return s->color; }, [s](const Color& c) { s->color = c; }, color, 0.8f).SetTarget(s);
}

}  // namespace shoal
