#pragma once

#include "screens/IMainScreens.h"

namespace shoal {

// The screen controller a screen answers to: the one it was built with, else the one installed.
inline IMainScreens* RoutesOf(IMainScreens* given) {
    return given != nullptr ? given : IMainScreens::Instance();
}

}  // namespace shoal
