#pragma once

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class SpriteRenderer;

// A decoration that crosses the view now and then, from the level after `Mission` on: it comes in
// from 800–900 units away, passes the centre and leaves on the other side in a minute.
class Submarine : public Component {
public:
    int Mission = 8;  // the level index after which it shows
    float TimeFrom = 5;
    float TimeTo = 5;  // the pause between two passes, drawn from [TimeFrom, TimeTo]

    float spawnTime() const { return _spawnTime; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool LevelReached(int mission);
    void Pass();
    void FadeTo(const Color& color);

    SpriteRenderer* _sprite = nullptr;
    Color _spriteColor{1, 1, 1, 1};
    Color _empty{1, 1, 1, 0};
    float _spawnTime = 0;
    EventToken _levelEndToken = 0;
};

}  // namespace shoal
