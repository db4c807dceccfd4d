#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class MapChunk;

// The grid of 500-unit map cells around the player's shark (5 degrees of the globe each). Cells
// are made on demand where the shark is and ahead of it, never removed during a level, and all
// rebuilt at the next level's new geographic origin. One in the scene.
class GameMap : public Component {
public:
    static constexpr float kChunkSize = 500;

    // What the grid gives a new cell: its corner on the globe, its seed, its hunters and fish.
    struct CellPlan {
        int latitude = 0;
        int longitude = 0;
        bool isLand = false;
        uint32_t hash = 0;
        int hunters = 0;
        float fishBudget = 0;
    };
    // The seed of the cell with this corner, in wrapping 32-bit arithmetic.
    static uint32_t CellHash(int latitude, int longitude);
    // The plan for a cell with this corner at the current level; `origin`: the cell (0, 0).
    static CellPlan PlanCell(int latitude, int longitude, bool origin);
    // The index of the cell holding a plane coordinate.
    static int CellIndex(float coordinate);

    static GameMap* Instance();
    // Rebuilds the map on the scene's grid (start-up, every level end once the fish are gone).
    static void Init();
    // The shark's check every 0.8 s: its cell and the cells ahead of it.
    static void CheckPlayerPosition(const float3& position);

    void ReGenerateMap();
    void GenerateForPosition(const float3& position);
    MapChunk& CheckGenerateFor(int x, int z);

    // ---- What it holds (tools, tests) ----
    const std::map<std::pair<int, int>, MapChunk*>& chunks() const { return _chunks; }
    const std::vector<GameObject*>& objects() const { return _map; }
    GameObject* centre() const { return _centre; }
    int currentTheme() const { return _currentTheme; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MakeCentre();
    void MakeSeas();

    std::vector<GameObject*> _map;
    std::map<std::pair<int, int>, MapChunk*> _chunks;
    float _chunkSize = kChunkSize;
    int _currentTheme = 0;
    GameObject* _centre = nullptr;
};

}  // namespace shoal
