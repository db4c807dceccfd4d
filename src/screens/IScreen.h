#pragma once

namespace shoal {

// The controller of one screen's panel: the screen controller calls Show every time it shows
// that panel, so the screen can refresh what it displays.
class IScreen {
public:
    virtual ~IScreen() = default;
    virtual void Show() = 0;
};

}  // namespace shoal
