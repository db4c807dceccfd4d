#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class MapChunkSpawn;
class XorShift32;

// One 500-unit cell of the map. Made by the map, it fills itself once from its geographic corner
// and a generator seeded with its hash, so the same place of the Earth always gets the same sea
// floor, schools and creatures; only the hunters' numbers and kinds and the two special sharks
// come from the global random source. It switches itself off when the shark is far away and comes
// back when the map asks for it again.
class MapChunk : public Component {
public:
    static constexpr float kSwitchOffDistance = 600;
    static constexpr float kCheckSeconds = 5;
    static constexpr float kFloorHeight = -120;

    // ---- Set by the map before Generate ----
    int Theme = 0;  // 0 on land, 1 to 6 at sea
    uint32_t Hash = 0;
    int Hunters = 0;  // most hunters the cell may get
    int Latitude = 0;
    int Longitude = 0;
    bool IsLand = false;

    // What generation asked for, in order: the designer's view of the cell (--inspect-cell) and the
    // tests'. A template that does not exist is listed with made = false.
    enum class Kind { Floor, Ground, Special, Hunter, Creature };
    struct Placed {
        Kind kind;
        std::string path;
        float3 position;  // local to the cell
        int school = -1;  // ground objects: the school size drawn, -1 without a marker
        bool made = false;
    };

    void Generate(float maxFishes, float genSize);
    // A point in the ring from half to the whole of genSize around the cell's centre (two draws).
    static float3 GetRandomInCircle(XorShift32& generator, float genSize);
    void Deactivate();
    void Destroy();
    void ReactivateIfNeed();

    const std::vector<MapChunkSpawn*>& spawns() const { return _spawns; }
    const std::vector<Placed>& placed() const { return _placed; }
    bool openOcean() const { return _openOcean; }
    // The special place's name ("bermuda", "atlantis") when the cell holds one.
    const std::string& specialPlace() const { return _specialPlace; }

protected:
    void LateUpdate() override;

private:
    GameObject* Make(Kind kind, const std::string& path, const float3& local);
    // The generation steps, in the order their draws are taken.
    bool PlaceSpecial();
    void PlaceFloor(XorShift32& random, float g);
    void PlaceGrounds(XorShift32& random, float g, float budget);
    void PlaceHunters(XorShift32& random, float g);
    void PlaceCreatures(XorShift32& random, float g);
    void PlaceSpecialSharks(XorShift32& random, float g);
    // Scale × [0.8, 1) and the turn towards a point near the origin: three draws.
    void ScaleAndTurn(XorShift32& random, GameObject* object, const float3& local);

    float _checkForDisable = kCheckSeconds;
    bool _openOcean = false;
    std::vector<int> _candidates;
    std::vector<MapChunkSpawn*> _spawns;
    std::vector<Placed> _placed;
    std::string _specialPlace;
};

}  // namespace shoal
