/*
 * Turns a request for fish into entities of the flock world and forwards removals to that world's
 * systems. A request passes from SpawnAt or Spawn through CreateFish, which checks the count and
 * draws a seed, to MakeSchool, which looks up the kind's catalogue row, prepares its animation and
 * creates the entities. The hooks, the chosen world and the catalogue share one game-tier state
 * object. The catalogue is filled on first use, and Reset drops all three together.
 */
#include "flock/GameFishes.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <numbers>

#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "flock/FishKind.h"
#include "flock/FlockWorld.h"
#include "flock/UpdateBoidsColorSystem.h"
#include "flock/XorShift32.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "render/Atlas.h"

namespace shoal {
namespace {

struct FishesState {
    GameFishes::Hooks hooks;
    FlockWorld* world = nullptr;
    std::vector<GameFishes::Row> rows;  // the catalogue, read on first use
};

FishesState& gameFishesState() {
    return Locator<FishesState, ServiceTier::Game>::value();
}

// The built-in catalogue, indexed by kind; kinds 0, 1 and 5 draw as the plain row. data/fishes.json
// may retune cycle, speed and base scale per kind.
const GameFishes::Row kBuiltInRows[] = {
    {"fish", "simple_", 0, 7, 0.42f, 10, 1.0f, 5},    // 0 plain
    {"fish", "simple_", 0, 7, 0.42f, 10, 1.0f, 5},    // 1 school
    {"marlin", "marlin_", 7, 0, 0.75f, 20, 1.6f, 8},  // 2
    {"fish", "simple_", 0, 7, 0.3f, 10, 1.3f, 6},     // 3 gold
    {"fish", "simple_", 0, 7, 0.3f, 21, 1.4f, 6},     // 4 power
    {"fish", "simple_", 0, 7, 0.42f, 10, 1.0f, 5},    // 5 random colour
    {"bob", "bob_", 0, 9, 0.4f, 22, 2.0f, 8},         // 6
    {"m", "m_", 0, 18, 0.42f, 23, 1.6f, 7},           // 7
    {"eel", "eel_", 0, 13, 0.5f, 11, 0.8f, 13},       // 8
    {"round", "r_", 0, 0, 0.5f, 12, 0.3f, 5},         // 9 puffer
    {"cert", "c_", 0, 6, 0.4f, 13, 0.8f, 4},          // 10 crescent
    {"flounder", "flo_", 0, 7, 0.4f, 14, 1.3f, 6},    // 11
};

constexpr std::string_view kCatalogueTag = "[fishes] catalogue";

// Returns a copy, so ParseRows can overwrite tuning values without touching the built-in table.
std::vector<GameFishes::Row> BuiltInRows() {
    return {std::begin(kBuiltInRows), std::end(kBuiltInRows)};
}

// A tuning number that must be positive (a cycle or scale of 0 would stop or hide the fish).
float Positive(const JsonFields& fields, std::string_view key, float fallback, std::string_view where) {
    const float value = fields.Require(key, fallback);
    // Written as a test for greater than zero so that NaN takes the fallback too.
    if (value > 0) return value;
    Log::Warning(fmt::format("{}: {} is not positive, using {}", where, key, fallback));
    return fallback;
}

// Starts from the built-in rows and overlays the entries found, so a partial list is enough. The
// result has one row per built-in kind whatever the text holds, which is why it is never empty and
// RowOf can rely on row 0.
std::vector<GameFishes::Row> ParseRows(std::string_view text) {
    std::vector<GameFishes::Row> rows = BuiltInRows();
    const auto root = Json::Parse(text);
    const nlohmann::json* kinds = root && root->is_object() && root->contains("kinds") ? &(*root)["kinds"] : nullptr;
    if (!kinds || !kinds->is_array()) {
        Log::Warning(fmt::format("{}: no list of kinds, using the built-in kinds", kCatalogueTag));
        return rows;
    }
    for (const nlohmann::json& entry : *kinds) {
        // The kind is not known yet, so this reader reports under the plain catalogue tag; the
        // second reader below names the kind in its messages.
        const JsonFields fields(entry, std::string(kCatalogueTag));
        const int kind = fields.Require("kind", -1);
        // A missing kind reads as -1 and is skipped here with the out-of-range ones.
        if (kind < 0 || kind >= static_cast<int>(rows.size())) {
            Log::Warning(fmt::format("{}: no kind {}, entry skipped", kCatalogueTag, kind));
            continue;
        }
        const std::string where = fmt::format("{} kind {}", kCatalogueTag, kind);
        const JsonFields row(entry, where);
        GameFishes::Row& r = rows[static_cast<size_t>(kind)];
        // The fallback is the row's current value. If a kind is listed twice, the later entry wins
        // and keeps the earlier one's value wherever its own is not positive.
        r.cycle = Positive(row, "cycle", r.cycle, where);
        r.speed = Positive(row, "speed", r.speed, where);
        r.baseScale = Positive(row, "baseScale", r.baseScale, where);
    }
    return rows;
}

const std::vector<GameFishes::Row>& Rows() {
    std::vector<GameFishes::Row>& rows = gameFishesState().rows;
    // Empty means not read yet. Both branches fill the list, so a failed read is logged once and
    // not tried again until Reset.
    if (rows.empty()) {
        if (const auto text = Resources::LoadText("fishes")) {
            rows = ParseRows(text->text);
        } else {
            Log::Warning(fmt::format("{}: cannot read fishes, using the built-in kinds", kCatalogueTag));
            rows = BuiltInRows();
        }
    }
    return rows;
}

const Color kGoldColor{250.0f / 255.0f, 167.0f / 255.0f, 26.0f / 255.0f, 1.0f};

// The colour the kind's fish start with (kind 5 draws its own per fish).
Color KindColor(int type) {
    if (type == KindNumber(FishKind::Gold)) return kGoldColor;
    if (type == KindNumber(FishKind::Power)) return UpdateBoidsColorSystem::kPowerColor;
    return UpdateBoidsColorSystem::FishColor(type);
}

// The size pulse of a puffer school, one draw each for the whole call.
struct Pulse {
    float scaleAnim = 0, scaleBase = 0, scaleSpeed = 0;
};

Pulse DrawPulse(int type, XorShift32& random) {
    // Other kinds return before drawing, so their random sequence starts directly with the first
    // fish.
    if (type != KindNumber(FishKind::Puffer)) return {};
    Pulse p;
    p.scaleAnim = 1;
    // A draw of 0.5 gives a base of 5 * 1.125 = 5.625, and the same draw below gives a speed of
    // 1.1.
    p.scaleBase = 5 * (0.75f + 0.75f * random.NextFloat());
    p.scaleSpeed = 0.8f + 0.6f * random.NextFloat();
    return p;
}

int MissionKind() {
    // With no hook installed the school is tagged with mission kind 0.
    return gameFishesState().hooks.missionKind ? gameFishesState().hooks.missionKind() : 0;
}

// The school itself; may throw (the store's allocations) with the fish made so far left standing.
int MakeSchool(FlockWorld& world, int Type, int Count, int group, float centerX, float centerZ, float centerArea,
               float areaSize, uint32_t seed, bool& failed) {
    // Everything random about the school comes from this one generator, so the order of the draws
    // matters: adding or moving one changes every fish after it for the same seed.
    XorShift32 random(seed);
    const GameFishes::Row& row = GameFishes::RowOf(Type);
    Color colour = KindColor(Type);
    const Pulse pulse = DrawPulse(Type, random);
    detail::FishLook look;
    // Done once, before the loop, because all fish of the school share the frames; if it fails, no
    // fish is created.
    if (!detail::PrepareFishLook(row, look)) {
        failed = true;
        return 0;
    }
    const bool randomColour = Type == KindNumber(FishKind::RandomColour);
    const BoidGroup school{group, Type, row.nameId, MissionKind(), row.speed, centerX, centerZ, centerArea};
    ecs::EntityManager& entities = world.Entities();
    int made = 0;
    for (int i = 0; i < Count; ++i) {
        if (randomColour) {
            // Separate declarations fix the order of the three draws; as constructor arguments
            // they could be evaluated in any order.
            const float r = random.NextFloat(), g = random.NextFloat(), b = random.NextFloat();
            colour = Color(r, g, b, 0.9f);
        }
        // Maps the draw to a square around the centre: 0.75 gives 2 * 0.75 - 1 = 0.5, so half of
        // areaSize to the positive side. Height starts at 0.
        const float x = centerX + (2 * random.NextFloat() - 1) * areaSize;
        const float z = centerZ + (2 * random.NextFloat() - 1) * areaSize;
        const float3 position(x, 0, z);

        Sprite_Data sprite;
        sprite.uv = look.firstFrame.Uv;
        sprite.offsetX = -9;
        sprite.offsetY = 14;
        sprite.offsetZ = 0;
        sprite.material = 0;
        sprite.color = colour;
        // Individual size: a draw of 0.5 gives 1.125 times the kind's base scale.
        sprite.scale = float3(row.baseScale * (0.75f + 0.75f * random.NextFloat()));
        sprite.scaleAnim = pulse.scaleAnim;
        sprite.scaleBase = pulse.scaleBase;
        sprite.scaleSpeed = pulse.scaleSpeed;

        quaternion rotation;
        const ecs::LocalToWorld place = detail::RandomTransform(random, position, rotation);
        // A copy per fish, so each gets its own random start frame and the school does not animate
        // in step.
        SpriteSheetAnimation_Data animation = look.animation;
        animation.currentFrame = random.NextInt(5);
        // Made with its pixel size at once: adding the scale later would move every fish between chunks.
        entities.CreateEntity(Boid{GameFishes::kFishBoid}, school, place, sprite, ecs::Translation{position},
                              ecs::Rotation{rotation}, animation, look.frames,
                              ecs::NonUniformScale{look.firstFrame.Size});
        ++made;
    }
    return made;
}

}  // namespace

namespace detail {

// Registers the kind's animation in the atlas and fills look with its first frame and its list of
// UV frames. Returns false when the atlas does not know the animation afterwards, leaving look
// untouched.
bool PrepareFishLook(const GameFishes::Row& row, FishLook& look) {
    Atlas& atlas = Atlas::Instance();
    const std::vector<std::string> frames = GameFishes::Frames(row);
    // The cycle covers the whole animation, so it is split over the frames: 0.42 over eight frames
    // is 0.0525 each. Frames returns at least one name, so the division and front() below hold.
    atlas.AddAnimation(row.animation, frames, row.cycle / static_cast<float>(frames.size()));
    const AnimationData* animation = atlas.GetAnimation(row.animation);
    if (!animation) return false;
    look.animation = atlas.GetSpriteSheetAnimationData(row.animation, 0);
    look.firstFrame = atlas.GetSpriteData(frames.front());
    // Cleared first so that a reused look does not keep another kind's frames.
    look.frames.Clear();
    for (const float2& offset : animation->Uv)
        look.frames.Add(UvFrame(float4(animation->Width, animation->Height, offset)));
    return true;
}

ecs::LocalToWorld RandomTransform(XorShift32& random, const float3& position, quaternion& rotation) {
    // Shoemake's uniform rotation from three uniform numbers.
    const float u1 = random.NextFloat(), u2 = random.NextFloat(), u3 = random.NextFloat();
    // The squares of a and b add up to 1, which makes the quaternion unit length without
    // normalising. With u1 = 0.25, a is about 0.866 and b is 0.5.
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    const float tau = 2 * std::numbers::pi_v<float>;
    rotation =
        quaternion(a * std::cos(tau * u2), a * std::sin(tau * u2), b * std::sin(tau * u3), b * std::cos(tau * u3));
    const float sx = 10 * random.NextFloat(), sy = 10 * random.NextFloat(), sz = 10 * random.NextFloat();
    return ecs::LocalToWorld::FromTRS(position, rotation, float3(sx, sy, sz));
}

}  // namespace detail

// An unknown type gets the plain row. The reference points into the shared catalogue, so it must
// not be kept across LoadCatalogue or Reset, which replace the rows.
const GameFishes::Row& GameFishes::RowOf(int type) {
    const std::vector<Row>& rows = Rows();
    if (type < 0 || type >= static_cast<int>(rows.size())) return rows[0];
    return rows[static_cast<size_t>(type)];
}

void GameFishes::LoadCatalogue(std::string_view json) {
    // Parsing begins at the built-in rows again, so tuning from an earlier catalogue does not
    // carry over.
    gameFishesState().rows = ParseRows(json);
}

std::vector<std::string> GameFishes::Frames(const Row& row) {
    std::vector<std::string> names;
    const int step = row.lastFrame >= row.firstFrame ? 1 : -1;
    // The test comes after the push, so the last frame is included and equal ends give one name.
    // Counting may run downwards: from 7 to 0 yields eight names, starting with number 7.
    for (int i = row.firstFrame;; i += step) {
        names.push_back(fmt::format("{}{}", row.framePrefix, i));
        if (i == row.lastFrame) break;
    }
    return names;
}

GameFishes::Hooks& GameFishes::hooks() {
    return gameFishesState().hooks;
}

void GameFishes::SetWorld(FlockWorld* world) {
    gameFishesState().world = world;
}

FlockWorld* GameFishes::World() {
    // A world set explicitly takes precedence over the most recently made one.
    return gameFishesState().world ? gameFishesState().world : FlockWorld::Current();
}

int GameFishes::CreateFish(int Type, int Count, int group, float centerX, float centerZ, float centerArea,
                           float areaSize) {
    // An empty request is normal and stays silent, since callers draw counts that can be 0.
    if (Count < 1) return 0;
    // Too large a count is refused whole, not cut down; Spawn splits its school for this reason.
    if (Count > kMaxCount) {
        Log::Warning(fmt::format("[fishes] too much fishes:{}/{}", Type, Count));
        return 0;
    }
    // The shared generator is used once per accepted call, whatever the count; the fish draw from
    // their own generator.
    const auto seed = static_cast<uint32_t>(Random::Range(0, INT_MAX));
    bool failed = false;
    int made = 0;
    try {
        if (FlockWorld* world = World()) {
            made = MakeSchool(*world, Type, Count, group, centerX, centerZ, centerArea, areaSize, seed, failed);
        } else {
            failed = true;
        }
    } catch (const std::exception&) {
        // Exceptions end here, so a failed spawn costs a log line and does not reach the caller.
        failed = true;
    }
    if (failed) Log::Warning(fmt::format("[fish] create: {},{},{}", Type, Count, group));
    return made;
}

int GameFishes::CreateRandomFish(int Type, int From, int To, int group, float centerX, float centerZ,
                                 float centerArea) {
    const int n = Random::Range(From, To);
    CreateFish(Type, n, group, centerX, centerZ, centerArea, kSquare);
    // This is the number drawn, not the number CreateFish reports as made.
    return n;
}

void GameFishes::SpawnAt(float centerX, float centerZ, float area, int group, int maxFishes, int level) {
    int r = Random::Range(0, 30);
    // Level 0 still takes the draw above but then rules out the rare spawns, leaving just the
    // plain school.
    if (level == 0) r = 0;
    // The three rare spawns each replace the normal one completely: they return before the school,
    // the extras and the colour pass at the end.
    if (r == 29) {
        Log::Warning(fmt::format("[fishes] !!!!! Gold Spawn:{}x{}", centerX, centerZ));
        CreateRandomFish(KindNumber(FishKind::Gold), 10, 30, group, centerX, centerZ, area);
        return;
    }
    if (r == 27 || r == 28) {
        Log::Warning(fmt::format("[fishes] !!!!! Siler Spawn:{}x{}", centerX, centerZ));
        CreateRandomFish(KindNumber(FishKind::Power), 50, 100, group, centerX, centerZ, area);
        return;
    }
    if (r == 26) {
        Log::Warning(fmt::format("[fishes] Massive Spawn:{}x{}", centerX, centerZ));
        CreateRandomFish(KindNumber(FishKind::Bob), 200, 400, group, centerX, centerZ, area);
        return;
    }
    // The main school has a fixed centre area of 1, while the extras use the caller's area.
    CreateFish(KindNumber(FishKind::School), maxFishes, group, centerX, centerZ, 1, kSquare);
    if (level != 0) {
        const auto extra = [&](FishKind kind, int from, int to) {
            CreateRandomFish(KindNumber(kind), from, to, group, centerX, centerZ, area);
        };
        // The extras add up with the level: level 5 brings gold, flounder, power and puffer. Gold
        // has a higher lower bound at level 1, as power does at level 3, the first level with that
        // kind.
        extra(FishKind::Gold, level == 1 ? 4 : 0, 5);
        if (level >= 2) extra(FishKind::Flounder, 0, 8);
        if (level >= 3) extra(FishKind::Power, level == 3 ? 3 : 0, 4);
        if (level >= 4) extra(FishKind::Puffer, 0, 8);
        if (level >= 6) extra(FishKind::Crescent, 0, 8);
        if (level >= 7) {
            extra(FishKind::Bob, 0, 8);
            extra(FishKind::M, 0, 8);
            extra(FishKind::Eel, 0, 8);
        }
    }
    // The new fish take the current colour rules at once.
    UpdateBoidsColorSystem::Run(World());
}

void GameFishes::Spawn(int fishInTank, int level) {
    const int tank = fishInTank;
    const int alive = BoidSystem::NrOfBoidsAlive;
    const int bound = RoundToInt(static_cast<double>(tank) / 100.0);
    // The bound grows with the tank, and the result is capped at 10: a tank of 1230 gives a bound
    // of 12.
    const int g = std::min(Random::Range(0, bound), 10);
    const int p = std::min(Random::Range(0, bound), 10);
    // With a tank of 1230, 200 alive, g = 4 and p = 7, 1019 plain fish are missing. When enough
    // are alive this is zero or negative and the loop below makes none, but gold and power are
    // still added.
    const int rest = tank - alive - g - p;
    Log::Message(fmt::format("[fishes] Fishes:{}/{} current: {}", rest, tank, alive));
    const auto tankSchool = [](FishKind kind, int count) {
        CreateFish(KindNumber(kind), count, kTankGroup, 0, 0, 1, kSquare);
    };
    // A tank bigger than one school (fish-tank upgrades from about level 50) comes as several
    // schools, so the fish the upgrade pays for are all there.
    for (int left = rest; left > 0; left -= kMaxCount) tankSchool(FishKind::School, std::min(left, kMaxCount));
    tankSchool(FishKind::Gold, g);
    tankSchool(FishKind::Power, p);
    // These fish are not subtracted from rest, so they come on top of the tank size. Levels 7 and
    // 8 get one extra school, higher levels three.
    if (level > 8) {
        tankSchool(FishKind::Bob, 10);
        tankSchool(FishKind::M, 10);
        tankSchool(FishKind::Eel, 2);
    } else if (level >= 7) {
        tankSchool(FishKind::M, 10);
    }
}

void GameFishes::RemoveAll() {
    // The system receives the buffer that the world plays back at the end of its step. Without a
    // world there is nothing to remove.
    if (FlockWorld* world = World()) world->RemoveAllBoids().Update(world->EndSimulation());
}

void GameFishes::RemoveByGroup(int group) {
    if (FlockWorld* world = World()) world->RemoveGroup().RemoveGroup(group);
}

void GameFishes::RemoveByGroups(std::span<const int32_t> groups) {
    if (FlockWorld* world = World()) world->RemoveGroup().RemoveGroups(groups);
}

void GameFishes::Reset() {
    // The world is only pointed to, so it is not destroyed here; World() falls back to the current
    // one and the next row lookup reads the catalogue again.
    gameFishesState() = FishesState{};
}

}  // namespace shoal
