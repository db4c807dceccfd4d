#pragma once

#include "platform/Math.h"

namespace shoal {

class Transform;

// What the game driver asks of the parts of the game that sit beside it: the player shark, the
// boss, the boosters, the globe, the mission window and the haptics. Each is a small interface
// installed at start-up; until a part is installed its default does nothing, so the driver runs
// (and is tested) on its own.

class IPlayerShark {
public:
    virtual ~IPlayerShark() = default;
    virtual bool Exists() const = 0;
    // The shark component and its entity mirror (through which the flocks see it) on or off.
    virtual void SetPlaying(bool playing) = 0;
    // Health from the power upgrade, size, position: ready for a new level.
    virtual void ResetForLevel() = 0;
    virtual void ResetToStartPosition() = 0;
    // Tints the shark to `color` over `seconds` and back.
    virtual void FlashColor(const Color& color, float seconds) = 0;
};

class IBossSpawner {
public:
    virtual ~IBossSpawner() = default;
    virtual void SpawnBoss() = 0;
    virtual void RemoveBoss() = 0;
};

class IBoosters {
public:
    virtual ~IBoosters() = default;
    // Also sets LevelCoinsScale = 1 and LevelAllFishIsGold = false.
    virtual void ResetBoosters() = 0;
};

class IGlobe {
public:
    virtual ~IGlobe() = default;
    virtual void ResetTravelDistance() = 0;
    virtual void MarkTouchSurfaceDirty() = 0;
    // The player shark's check every 0.8 s: its geographic place and travel; over land the globe
    // sets `drift` on with the point in the sea the shark drifts to.
    struct Drift {
        bool on = false;
        float3 towards{0, 0, 0};
    };
    virtual void UpdatePlayerPosition(const float3& /*position*/, Drift& /*drift*/) {}
};

// The grid of map cells around the shark: asked every 0.8 s which cells lie ahead.
class IMapGrid {
public:
    virtual ~IMapGrid() = default;
    virtual void CheckPlayerPosition(const float3& position) = 0;
};

class ILevelEndListener {
public:
    virtual ~ILevelEndListener() = default;
    // The mission window's after-level step.
    virtual void ShowAfterLevel() = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void LightImpact() = 0;
    virtual void SoftImpact() = 0;
    virtual void PlayTapSound() = 0;
};

struct GameHooks {
    IPlayerShark* playerShark = nullptr;
    IBossSpawner* boss = nullptr;
    IBoosters* boosters = nullptr;
    IGlobe* globe = nullptr;
    ILevelEndListener* levelEnd = nullptr;
    IHaptics* haptics = nullptr;
    IMapGrid* map = nullptr;
    // The screen controller's object: windows opened from the map (a special place's mission)
    // go under it. None until the screens exist.
    Transform* screenRoot = nullptr;

    // The installed hooks; unset ones are filled with the do-nothing defaults.
    static GameHooks& Current();
    static void Install(const GameHooks& hooks);
    static void Reset();
};

}  // namespace shoal
