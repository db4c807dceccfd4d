/*
 * Registers three lambdas with the engine's frame phases: one advances the tweens, and two open
 * and close the drawing.
 */
#include "flow/GameFrame.h"

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiPalette.h"
#include "platform/ui/UiSystem.h"
#include "render/Camera.h"

namespace shoal {
void InstallGameFrame() {
    FramePhases& phases = Engine::Phases();
    phases.Add(FramePhase::Tweens, "tweens", StepOrder::Normal,
               [](const FrameStep& step) { Tweens::Update(step.dt, step.unscaledDt); });
    phases.Add(FramePhase::Draw, "begin", StepOrder::First, [](const FrameStep& step) {
        // Looked up in every frame, so the change from backdrop to camera, or back, needs no new
        // step.
        if (Camera* camera = Camera::main()) {
            camera->Apply(*step.renderer);
        } else {
            step.renderer->BeginFrame(UiPalette::Get("sea"));
        }
    });
    phases.Add(FramePhase::Draw, "ui", StepOrder::Last, [](const FrameStep& step) { DrawUi(*step.renderer); });
}

}  // namespace shoal
