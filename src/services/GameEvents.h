#pragma once

namespace shoal {

// The analytics facade. Start-up and the level-start report now; the events themselves arrive
// with the analytics feature and keep this interface.
class GameEvents {
public:
    static void Init();
    static void LevelStart();
    static int LevelStartsReported();
    static void ResetForTests();
};

}  // namespace shoal
