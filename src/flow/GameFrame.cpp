#include "flow/GameFrame.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"

namespace shoal {

void UpdateUiMotion(float dt, float unscaledDt) { Tweens::Update(dt, unscaledDt); }

Color SceneClearColor() { return {0x44 / 255.0f, 0xAF / 255.0f, 0xF2 / 255.0f, 1.0f}; }

void DrawScene(IRenderer& renderer) { DrawUi(renderer); }

}  // namespace shoal
