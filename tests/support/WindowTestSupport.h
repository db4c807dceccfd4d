#pragma once

#include "platform/sdl/SdlBackend.h"

namespace shoal::test {

// A window test's backend: drawn offscreen, without sound or vsync, at a fixed size, so pictures
// are the same under Xvfb and with no display at all.
inline SdlBackendOptions OffscreenWindow(int2 size) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.vsync = false;
    options.size = size;
    return options;
}

}  // namespace shoal::test
