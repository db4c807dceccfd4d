#include "flow/GameHooks.h"

#include "progression/GameOptions.h"

namespace shoal {
namespace {

class NoPlayerShark final : public IPlayerShark {
public:
    bool Exists() const override { return false; }
    void SetPlaying(bool) override {}
    void ResetForLevel() override {}
    void ResetToStartPosition() override {}
    void FlashColor(const Color&, float) override {}
};

class NoBoss final : public IBossSpawner {
public:
    void SpawnBoss() override {}
    void RemoveBoss() override {}
};

// Without the booster feature a reset still owes the driver its two per-level values.
class PlainBoosters final : public IBoosters {
public:
    void ResetBoosters() override {
        // A scale of 1 leaves the coin sums in DoEatFish unchanged.
        GameOptions::LevelCoinsScale = 1.0f;
        GameOptions::LevelAllFishIsGold = false;
    }
};

class NoGlobe final : public IGlobe {
public:
    void ResetTravelDistance() override {}
    void MarkTouchSurfaceDirty() override {}
};

class NoLevelEndListener final : public ILevelEndListener {
public:
    void ShowAfterLevel() override {}
};

class NoHaptics final : public IHaptics {
public:
    void LightImpact() override {}
    void SoftImpact() override {}
    void PlayTapSound() override {}
};

NoPlayerShark g_noShark;
NoBoss g_noBoss;
PlainBoosters g_plainBoosters;
NoGlobe g_noGlobe;
NoLevelEndListener g_noLevelEnd;
NoHaptics g_noHaptics;

GameHooks Defaults() {
    // Positional, so the order must follow the fields of GameHooks.
    return {&g_noShark, &g_noBoss, &g_plainBoosters, &g_noGlobe, &g_noLevelEnd, &g_noHaptics};
}

GameHooks g_hooks = Defaults();

}  // namespace

GameHooks& GameHooks::Current() {
    return g_hooks;
}

// Null means the default, not "keep what is there"; to change one hook, copy Current(), edit the
// copy and install that. Fields are written in place, so references from Current() see the change.
void GameHooks::Install(const GameHooks& hooks) {
    const GameHooks d = Defaults();
    g_hooks.playerShark = hooks.playerShark ? hooks.playerShark : d.playerShark;
    g_hooks.boss = hooks.boss ? hooks.boss : d.boss;
    g_hooks.boosters = hooks.boosters ? hooks.boosters : d.boosters;
    g_hooks.globe = hooks.globe ? hooks.globe : d.globe;
    g_hooks.levelEnd = hooks.levelEnd ? hooks.levelEnd : d.levelEnd;
    g_hooks.haptics = hooks.haptics ? hooks.haptics : d.haptics;
}

void GameHooks::Reset() {
    g_hooks = Defaults();
}

}  // namespace shoal
