#include "flow/GameFrame.h"

#include "flow/SeaPreview.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiPalette.h"
#include "platform/ui/UiSystem.h"

namespace shoal {

void InstallGameFrame() {
    FrameHooks& hooks = Engine::Hooks();
    hooks.simulation = [](float dt) { SimulateScene(dt); };
    hooks.tweens = [](float dt, float unscaledDt) { UpdateUiMotion(dt, unscaledDt); };
    hooks.draw = [](IRenderer& renderer) { DrawScene(renderer); };
}

void UpdateUiMotion(float dt, float unscaledDt) {
    Tweens::Update(dt, unscaledDt);
}

void SimulateScene(float dt) {
    if (SeaPreview* sea = SeaPreview::Current()) sea->Simulate(dt);
}

void DrawScene(IRenderer& renderer) {
    if (SeaPreview* sea = SeaPreview::Current()) {
        sea->Draw(renderer);  // its camera begins the frame
    } else {
        renderer.BeginFrame(UiPalette::Get("sea"));
    }
    DrawUi(renderer);
    renderer.EndFrame();
}

}  // namespace shoal
