/*
 * Fills one cell of the map, then switches it off and on as the shark leaves and returns. Generate
 * runs the placing steps in a fixed order on one seeded generator, so adding or dropping a draw
 * shifts what is placed after it; some choices for the hunters and special sharks use the global
 * random source instead. Land cells stay empty, and a special place replaces the usual contents.
 * Deactivate removes the schools' fish by group, and ReactivateIfNeed asks the spawns to refill
 * them.
 */
#include "map/MapChunk.h"

#include <algorithm>
#include <cmath>

#include "actors/Hunter.h"
#include "actors/MoveToRandom.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/Steering.h"
#include "flock/GameFishes.h"
#include "flock/XorShift32.h"
#include "game/GameBoosterType.h"
#include "map/Atlantis.h"
#include "map/MapChunkSpawn.h"
#include "map/MapSpecialLocation.h"
#include "map/SpecialPlaces.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "progression/CResources.h"
#include "progression/GameOptions.h"
#include "services/GameAds.h"
#include "world/OpenOcean.h"

namespace shoal {

namespace {

constexpr const char* kHunter = "Prefab/Hunter";

// "k+": an integer in [0, 100) above k.
bool Chance(XorShift32& random, int k) {
    // The draw is 0 to 99 and must exceed k, so the chance is 99 - k in 100: 49 for k = 50, 19 for
    // k = 80.
    return random.NextInt(100) > k;
}

bool BossLevel() {
    // True for level indices 9, 19, 29 and so on, which are the tenth, twentieth and thirtieth
    // levels.
    return GameOptions::Mission() % 10 == 9;
}

// The candidate floor objects: the common set, then the warm-water set in the waters between the
// Canaries and the Gulf.
void Candidates(int lat, int lon, std::vector<int>& out) {
    out.clear();
    for (int n = 3; n <= 21; ++n) out.push_back(n);
    if (lat >= 21 && lat <= 39 && lon >= 1 && lon <= 49) {
        out.push_back(0);
        out.push_back(1);
        out.push_back(2);
    }
}

}  // namespace

float3 MapChunk::GetRandomInCircle(XorShift32& generator, float genSize) {
    // The angle runs to 7, a little past a full turn of about 6.28, so every direction can come
    // up. With a genSize of 166 the radius lies between 83 and 166.
    const float r = generator.NextFloat(genSize / 2.0f, genSize);
    const float a = generator.NextFloat(0.0f, 7.0f);
    return {r * std::sin(a), 0.0f, r * std::cos(a)};
}

GameObject* MapChunk::Make(Kind kind, const std::string& path, const float3& local) {
    GameObject* object = CResources::Instantiate(path, &transform());
    if (object) object->transform().localPosition = local;
    // Recorded even when the template is missing, so a caller can rely on the last entry being its
    // own.
    _placed.push_back({kind, path, local, -1, object != nullptr});
    return object;
}

void MapChunk::ScaleAndTurn(XorShift32& random, GameObject* object, const float3& local) {
    const float scale = 0.8f + 0.2f * random.NextFloat();
    const float dx = random.NextFloat(-2.0f, 2.0f);
    const float dz = random.NextFloat(-2.0f, 2.0f);
    // The three draws are already taken, so missing art leaves the cell's later draws unchanged.
    if (!object) return;
    Transform& t = object->transform();
    t.localScale *= scale;
    // The local position taken as a world point: away from the origin they all face it, roughly.
    const float3 target = local - float3(dx, 0.0f, dz);
    t.SetRotation(steering::LookAlong(target - t.position()));
}

void MapChunk::Generate(float maxFishes, float genSize) {
    const float g = genSize;
    XorShift32 random(Hash);
    // This number is thrown away, but the call must stay: without it the later draws shift and sea
    // cells fill differently.
    random.NextUInt();
    _placed.clear();
    if (IsLand) {
        Theme = 0;
        return;
    }
    Theme = random.NextInt(1, 7);
    _openOcean = IsOpenOcean(static_cast<float>(Latitude), static_cast<float>(Longitude));
    Candidates(Latitude, Longitude, _candidates);
    // A special place takes no draws from the generator and replaces all that follows, even when
    // its template is missing.
    if (PlaceSpecial()) return;
    PlaceFloor(random, g);
    PlaceGrounds(random, g, maxFishes);
    Make(Kind::Floor, "Prefab/Env/P0", float3(0));
    Make(Kind::Floor, Chance(random, 50) ? "Prefab/Env/P1" : "Prefab/Env/P2", float3(0));
    if (!BossLevel()) {
        PlaceHunters(random, g);
        PlaceCreatures(random, g);
    }
    PlaceSpecialSharks(random, g);
}

bool MapChunk::PlaceSpecial() {
    const SpecialPlace* place = SpecialPlaces::At(Latitude, Longitude);
    if (!place) return false;
    _specialPlace = place->name;
    GameObject* object = Make(Kind::Special, place->path, float3(0));
    if (!object) return true;
    object->transform().localRotation = quaternion(1, 0, 0, 0);
    // The place's meaning, unless its template brings its own: a trigger and the window it opens.
    if (!object->GetComponent<SphereCollider>()) object->AddComponent<SphereCollider>(place->radius);
    if (!object->GetComponent<MapSpecialLocation>() && !object->GetComponent<Atlantis>()) {
        if (place->mission == Atlantis::kMission) {
            object->AddComponent<Atlantis>();
        } else {
            object->AddComponent<MapSpecialLocation>().Mission = place->mission;
        }
    }
    return true;
}

void MapChunk::PlaceFloor(XorShift32& random, float g) {
    const int count = _openOcean ? random.NextInt(10) : 10 + random.NextInt(20);
    for (int i = 0; i < count; ++i) {
        // x and z have their own statements because C++ does not fix the order in which
        // constructor arguments are evaluated, and the draws must come in this order.
        const float x = random.NextFloat(-g, g);
        const float z = random.NextFloat(-g, g);
        const float3 local(x, kFloorHeight, z);
        const int number = _candidates[static_cast<size_t>(random.NextInt(static_cast<int>(_candidates.size())))];
        GameObject* object = Make(Kind::Floor, "Prefab/Env/E" + std::to_string(number), local);
        ScaleAndTurn(random, object, local);
    }
}

void MapChunk::PlaceGrounds(XorShift32& random, float g, float budget) {
    // 0 to 5 grounds in the open ocean, 6 to 11 elsewhere and on boss levels.
    const int count = random.NextInt(6) + (_openOcean && !BossLevel() ? 0 : 6);
    for (int i = 0; i < count; ++i) {
        random.NextUInt();  // drawn and not used
        const float x = random.NextFloat(-0.8f * g, 0.8f * g);
        const float z = random.NextFloat(-0.8f * g, 0.8f * g);
        const float3 local(x, kFloorHeight, z);
        GameObject* object = Make(Kind::Ground, "Prefab/Env/G" + std::to_string(random.NextInt(5)), local);
        const size_t entry = _placed.size() - 1;
        ScaleAndTurn(random, object, local);
        if (budget <= 0) continue;
        // A budget of 2000 draws 0 to 999; at 600 or less the draw is 0 to 299. Only half the
        // school is charged, so 601 fish lower the budget by 300. It may end below zero, and then
        // later grounds get no school.
        const int n = random.NextInt(std::max(static_cast<int>(std::ceil(budget / 2.0f)), 300));
        // The marker keeps its own object: the ground's art and scale must not change the school
        // or its trigger, and a school still comes when the art is missing.
        GameObject& holder = GameObject::Create("Spawn", &transform());
        holder.transform().localPosition = local;
        MapChunkSpawn& spawn = holder.AddComponent<MapChunkSpawn>();
        spawn.Spawn(n);
        budget -= static_cast<float>(n / 2);
        _spawns.push_back(&spawn);
        _placed[entry].school = n;
    }
}

void MapChunk::PlaceHunters(XorShift32& random, float g) {
    // Drawn before the check, so the global sequence advances even when the cell may have no
    // hunters. Open ocean uses its own range, but Hunters at 0 still rules hunters out.
    const int n = _openOcean ? Random::Range(0, 2) : Random::Range(0, Hunters);
    if (Hunters <= 0) return;
    const int kind = Random::Range(0, 6);
    for (int i = 0; i < n; ++i) {
        GameObject* object = Make(Kind::Hunter, kHunter, GetRandomInCircle(random, g));
        Hunter* hunter = object ? object->GetComponent<Hunter>() : nullptr;
        if (!hunter) continue;
        hunter->SetType(kind);
        GameOptions::LevelHunters += 1;
    }
}

void MapChunk::PlaceCreatures(XorShift32& random, float g) {
    const int level = GameOptions::Mission();
    // Room left for creatures: each of the first five kinds takes one. A whale that brings it to 0
    // ends the step, and the sixth kind, placed after four of those five, leaves no room for the
    // jelly.
    int c = 5;
    const auto place = [&](const std::string& path, bool roaming, bool numbered) {
        const float3 at = GetRandomInCircle(random, g);
        const std::string full = numbered ? path + std::to_string(random.NextInt(1)) : path;
        GameObject* object = Make(Kind::Creature, full, at);
        if (!roaming) return;
        const float s = 0.9f + 1.1f * random.NextFloat();
        if (!object) return;
        object->transform().localScale = float3(s);
        if (auto* roam = object->GetComponent<MoveToRandom>()) {
            roam->AutoCenter = false;
            roam->Center = transform().position();
            roam->MoveRadius = 1.5f * g;
        }
    };
    // The level is tested first, so a creature not yet due takes no draw for its chance.
    if (level > 5 && Chance(random, 50)) {
        place("Prefab/Stingray", true, false);
        c = 4;
    }
    if (level > 15 && Chance(random, 50)) {
        place("Prefab/Turtle", false, true);
        c -= 1;
    }
    if (level > 25 && Chance(random, 50)) {
        place("Prefab/Squid", false, true);
        c -= 1;
    }
    if (level > 35 && Chance(random, 70)) {
        place("Prefab/Orca", true, false);
        c -= 1;
    }
    if (level > 45 && Chance(random, 80)) {
        place("Prefab/Whale", true, false);
        c -= 1;
        if (c < 1) return;
    }
    if (level > 55 && Chance(random, 80)) {
        place("Prefab/Buterfly", true, false);
        if (c - 1 < 1) return;
    }
    if (Chance(random, 60)) place("Prefab/Jelly", true, false);
}

// Neither of these sharks is added to LevelHunters.
void MapChunk::PlaceSpecialSharks(XorShift32& random, float g) {
    const int level = GameOptions::Mission();
    // The silver shark: rare, worth a thousand coins, harmless.
    if (Random::Range(0, 100) > 95 && level > 10) {
        GameObject* object = Make(Kind::Hunter, kHunter, GetRandomInCircle(random, g));
        if (Hunter* hunter = object ? object->GetComponent<Hunter>() : nullptr) {
            hunter->Price = 1000;
            hunter->Size = 1;
            hunter->NoAttack = true;
            hunter->NoFishing = true;
            hunter->SetType(0);
            hunter->SetSkin("silver");
            hunter->UpdateSizeAndSpeed();
        }
    }
    // The booster shark: eaten, it offers a booster for an advertisement, so only when one is ready.
    if (BossLevel() || level <= 2 || !GameAds::HasRewardedAd("level_fail") || Random::Range(0, 100) <= 60) return;
    GameObject* object = Make(Kind::Hunter, kHunter, GetRandomInCircle(random, g));
    Hunter* hunter = object ? object->GetComponent<Hunter>() : nullptr;
    if (!hunter) return;
    hunter->Size = 1;
    hunter->NoAttack = true;
    hunter->NoFishing = true;
    hunter->SetType(0);
    // Below 33 is coins, 33 to 66 is stop, and from 67 the fat booster set here stays.
    const int r = Random::Range(0, 100);
    const char* skin = "bonus_fat";
    hunter->Booster = GameBoosterType::Fat;
    if (r < 33) {
        hunter->Booster = GameBoosterType::Coins;
        skin = "bonus_coins";
    } else if (r < 67) {
        hunter->Booster = GameBoosterType::Stop;
        skin = "bonus_stop";
    }
    hunter->SetSkin(skin);
    hunter->UpdateSizeAndSpeed();
}

void MapChunk::LateUpdate() {
    _checkForDisable -= Time::DeltaTime();
    if (_checkForDisable >= 0) return;
    _checkForDisable = kCheckSeconds;
    const PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance();
    if (!shark) return;
    // The limit must exceed the distance at which the map builds ahead. A diagonal neighbour is
    // made once the shark is over 125 units off centre on both axes, so its centre is under 375
    // away on each, about 530 in a straight line.
    if (glm::distance(transform().position(), shark->transform().position()) > kSwitchOffDistance) Deactivate();
}

void MapChunk::Deactivate() {
    gameObject().SetActive(false);
    std::vector<int32_t> groups;
    groups.reserve(_spawns.size());
    for (const MapChunkSpawn* spawn : _spawns) groups.push_back(spawn->Group());
    if (!groups.empty()) GameFishes::RemoveByGroups(groups);
}

// Only the switch-off and the fish are handled here; the map destroys the object itself.
void MapChunk::Destroy() {
    Deactivate();
}

void MapChunk::ReactivateIfNeed() {
    // The map calls this whenever it looks up an existing cell, so a cell still on must return
    // here or its schools would be refilled again and again. A refill asks for the fish left: a
    // school of 200 with 150 left gets 150, with 99 left none.
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    for (MapChunkSpawn* spawn : _spawns) spawn->Respawn();
}

}  // namespace shoal
