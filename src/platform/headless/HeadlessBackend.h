#pragma once

#include "platform/Backend.h"
#include "platform/headless/RecordingRenderer.h"

namespace shoal {

// No window: steps as fast as it can, input comes from tests or the bot, draws are recorded.
class HeadlessBackend final : public IBackend {
public:
    const char* Name() const override { return "headless"; }
    bool PumpEvents() override;
    IRenderer& Renderer() override { return _renderer; }
    RecordingRenderer& Recorder() { return _renderer; }
    void Present() override {}
    bool RealTime() const override { return false; }

private:
    RecordingRenderer _renderer;
};

}  // namespace shoal
