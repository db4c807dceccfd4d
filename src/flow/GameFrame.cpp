#include "flow/GameFrame.h"

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "render/Camera.h"

namespace shoal {
namespace {
const Color kSplashClear{0x44 / 255.0f, 0xAF / 255.0f, 0xF2 / 255.0f, 1.0f};
}  // namespace

void InstallGameFrame() {
    FramePhases& phases = Engine::Phases();
    phases.Add(FramePhase::Tweens, "tweens", StepOrder::Normal,
               [](const FrameStep& step) { Tweens::Update(step.dt, step.unscaledDt); });
    phases.Add(FramePhase::Draw, "begin", StepOrder::First, [](const FrameStep& step) {
        if (Camera* camera = Camera::main()) {
            camera->Apply(*step.renderer);
        } else {
            step.renderer->BeginFrame(kSplashClear);
        }
    });
    phases.Add(FramePhase::Draw, "ui", StepOrder::Last, [](const FrameStep& step) { DrawUi(*step.renderer); });
}

}  // namespace shoal
