#include "game/GameHooks.h"

#include "platform/Services.h"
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
    // LevelCoinsScale multiplies the coins a cleared school pays, and a gold flag left on keeps
    // KilledBoidTypeAt from marking schools for clearing, so neither may carry over into the next
    // level.
    void ResetBoosters() override {
        GameOptions::LevelCoinsScale = 1.0f;
        GameOptions::LevelAllFishIsGold = false;
    }
};

class NoGlobe final : public IGlobe {
public:
    void ResetTravelDistance() override {}
    void MarkTouchSurfaceDirty() override {}
};

class NoMapGrid final : public IMapGrid {
public:
    void CheckPlayerPosition(const float3&) override {}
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

// The stand-ins have no state, so one of each serves every run.
NoPlayerShark kNoShark;
NoBoss kNoBoss;
PlainBoosters kPlainBoosters;
NoGlobe kNoGlobe;
NoLevelEndListener kNoLevelEnd;
NoHaptics kNoHaptics;
NoMapGrid kNoMap;

GameHooks Defaults() {
    return {&kNoShark, &kNoBoss, &kPlainBoosters, &kNoGlobe, &kNoLevelEnd, &kNoHaptics, &kNoMap};
}

// What is installed now; a reset goes back to the stand-ins.
struct InstalledHooks {
    GameHooks hooks = Defaults();
};

GameHooks& Hooks() {
    return Locator<InstalledHooks>::value().hooks;
}

}  // namespace

GameHooks& GameHooks::Current() {
    return Hooks();
}

void GameHooks::Install(const GameHooks& hooks) {
    const GameHooks d = Defaults();
    Hooks().playerShark = hooks.playerShark ? hooks.playerShark : d.playerShark;
    Hooks().boss = hooks.boss ? hooks.boss : d.boss;
    Hooks().boosters = hooks.boosters ? hooks.boosters : d.boosters;
    Hooks().globe = hooks.globe ? hooks.globe : d.globe;
    Hooks().levelEnd = hooks.levelEnd ? hooks.levelEnd : d.levelEnd;
    Hooks().haptics = hooks.haptics ? hooks.haptics : d.haptics;
    Hooks().map = hooks.map ? hooks.map : d.map;
}

void GameHooks::Reset() {
    Locator<InstalledHooks>::reset();
}

}  // namespace shoal
