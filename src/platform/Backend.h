#pragma once

namespace shoal {

class IRenderer;

// A platform backend: where input comes from and where frames go.
class IBackend {
public:
    virtual ~IBackend() = default;
    virtual const char* Name() const = 0;
    // Reads window and input events into Input; false once the player asked to quit.
    virtual bool PumpEvents() = 0;
    virtual IRenderer& Renderer() = 0;
    virtual void Present() = 0;
    // True for a window: game steps follow wall time. False: step as fast as possible.
    virtual bool RealTime() const = 0;
};

}  // namespace shoal
