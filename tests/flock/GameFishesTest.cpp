/*
 * Checks how schools of fish are made, coloured, spawned by level and removed, by reading the
 * entities back from the flock world's store. A test calls GameFishes, then gathers the result
 * with AllFish or CountByKind, while log lines land in two vectors through the capture set in
 * SetUp. The spawner, atlas, colour system and random engine are static, so SetUp resets or seeds
 * them before building the world. Exact values hold only for that seed and the present order of
 * draws, and loops clear the store between cases.
 */
#include "flock/GameFishes.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/BoidEntities.h"
#include "flock/BoidSystem.h"
#include "flock/FlockWorld.h"
#include "flock/UpdateBoidsColorSystem.h"
#include "flock/XorShift32.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/jobs/JobSystem.h"
#include "render/Atlas.h"
#include "render/UvFrames.h"

namespace shoal {
namespace {

// Copies of one fish's components, so a test can keep them after the store has changed or been
// cleared.
struct Fish {
    BoidGroup group;
    Sprite_Data sprite;
    ecs::LocalToWorld place;
    SpriteSheetAnimation_Data animation;
    // The sprite's size in the atlas, kept in the entity's non-uniform scale, apart from the drawn
    // size in the sprite data.
    float3 pixels;
    // The number of UV frames the entity carries, to compare with the animation's own frame count.
    int frames = 0;
};

class GameFishesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The flag sorts the lines, so a test can demand no warnings without minding ordinary
        // messages.
        Log::SetCapture(
            [this](std::string_view line, bool warning) { (warning ? warnings : messages).emplace_back(line); });
        jobs::SetThreadCount(2);
        BoidSystem::ResetStatics();
        GameFishes::Reset();
        UpdateBoidsColorSystem::Reset();
        Atlas::ResetInstance();
        // The golden numbers in the tests below start from this seed; another seed, or a draw made
        // before the test body, would change them.
        Random::Seed(7);
        world = std::make_unique<FlockWorld>();
    }
    void TearDown() override {
        world.reset();
        // The capture holds a pointer to this fixture, so it is taken off before the vectors go.
        // It outlasts the world, whose closing lines can still be recorded.
        Log::SetCapture({});
        BoidSystem::ResetStatics();
        jobs::SetThreadCount(0);
    }

    // Every fish of the store, in creation order.
    std::vector<Fish> AllFish() {
        std::vector<Fish> out;
        // The query asks for BoidGroup alone but the other components are then fetched outright,
        // so anything carrying a group must carry them too.
        for (const ecs::Entity e : world->Entities().Query<BoidGroup>().Entities()) {
            auto& s = world->Entities();
            out.push_back({s.GetComponent<BoidGroup>(e), s.GetComponent<Sprite_Data>(e),
                           s.GetComponent<ecs::LocalToWorld>(e), s.GetComponent<SpriteSheetAnimation_Data>(e),
                           s.GetComponent<ecs::NonUniformScale>(e).Value, s.GetComponent<UvFrames>(e).Length()});
        }
        return out;
    }
    // A kind without fish has no entry. Tests that index a copy of the map with [] get 0 for it.
    std::map<int, int> CountByKind() {
        std::map<int, int> counts;
        for (const Fish& f : AllFish()) ++counts[f.group.type];
        return counts;
    }
    // Matches the start of a line only, so callers can leave out a tail such as parser details.
    bool Warned(std::string_view start) const {
        for (const std::string& w : warnings) {
            if (w.starts_with(start)) return true;
        }
        return false;
    }
    // A run seed whose first engine draw in [0, 30) is `r` (the spawner's chance), seeded anew.
    static void SeedForChance(int r) {
        // Tries seeds 1, 2, 3 and so on until the first draw fits. The range excludes 30, so `r`
        // must lie in 0 to 29 or the search never ends.
        for (uint64_t seed = 1;; ++seed) {
            Random::Seed(seed);
            if (Random::Range(0, 30) == r) {
                // The trial used up the first draw; seeding again hands that same draw to the
                // spawner.
                Random::Seed(seed);
                return;
            }
        }
    }

    std::unique_ptr<FlockWorld> world;
    std::vector<std::string> warnings;
    std::vector<std::string> messages;
};

TEST(XorShift32Test, DrawsTakeTheStateThenAdvance) {
    XorShift32 random(1);
    // The published xorshift32 sequence from 1, the seed itself first.
    const uint32_t expected[] = {1u, 270369u, 67634689u, 2647435461u, 307599695u};
    for (const uint32_t v : expected) EXPECT_EQ(random.NextUInt(), v);

    XorShift32 top(0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(top.NextFloat(), 8388607.0f / 8388608.0f);  // the top 23 bits, below 1
    XorShift32 half(0x80000000u);
    // 0x80000000 is half of 2^32, so the high half of state x 10 is 5. Multiplying this way keeps
    // the result below n without a division.
    EXPECT_EQ(half.NextInt(10), 5);  // the high half of state x n
    // Shifts and xors never leave a state of 0, so a zero seed has to be replaced by another
    // state.
    EXPECT_EQ(XorShift32(0).NextUInt(), XorShift32::kZeroSeedState);
}

// Limits: nothing below one fish, nothing and a warning above 5000.
TEST_F(GameFishesTest, CountLimits) {
    const struct {
        int count;
        int made;
        bool warns;
    } cases[] = {{-3, 0, false}, {0, 0, false}, {1, 1, false}, {5000, 5000, false}, {5001, 0, true}};
    // 5000 is still allowed, and 5001 makes no fish at all instead of being cut to the limit.
    // Counts of 0 and below give nothing, silently.
    for (const auto& c : cases) {
        // The store's total is compared below, so the fish of the previous case must be gone.
        world->Entities().Clear();
        warnings.clear();
        EXPECT_EQ(GameFishes::CreateFish(3, c.count, 1, 0, 0, 1, 80), c.made) << c.count;
        EXPECT_EQ(world->Entities().Query<BoidGroup>().Count(), c.made) << c.count;
        EXPECT_EQ(Warned("[fishes] too much fishes:3/" + std::to_string(c.count)), c.warns) << c.count;
    }
}

// The draws of one call, for run seed 7 (its first engine integer in [0, 2^31 - 1) is 550097313):
// per fish x, z, scale, three for the rotation, three for the matrix scale, then the start frame.
TEST_F(GameFishesTest, DrawOrderOnAFixedSeed) {
    ASSERT_EQ(GameFishes::CreateFish(1, 3, 5, 100, -50, 1, 80), 3);
    const std::vector<Fish> fish = AllFish();
    // These values pin the order of the draws: one draw added, dropped or moved shifts what
    // follows it, within the same fish and in those after it.
    const struct {
        float x, z, scale;
        int frame;
    } golden[] = {{40.492706f, -86.712891f, 4.6448131f, 3},
                  {103.54488f, -11.065884f, 6.3941374f, 3},
                  {152.94815f, 23.415543f, 6.4356480f, 4}};
    for (size_t i = 0; i < std::size(golden); ++i) {
        EXPECT_FLOAT_EQ(fish[i].place.Position.x, golden[i].x) << i;
        // The height takes no draw, which is why the order goes from x straight to z.
        EXPECT_EQ(fish[i].place.Position.y, 0.0f);
        EXPECT_FLOAT_EQ(fish[i].place.Position.z, golden[i].z) << i;
        EXPECT_FLOAT_EQ(fish[i].sprite.scale.x, golden[i].scale) << i;
        // One drawn number fills the three axes, so the fish keeps its proportions.
        EXPECT_EQ(fish[i].sprite.scale, float3(golden[i].scale)) << i;
        EXPECT_EQ(fish[i].animation.currentFrame, golden[i].frame) << i;
    }
}

// A puffer school draws its pulse once, before its fish.
TEST_F(GameFishesTest, PufferPulseIsSharedAndDrawnFirst) {
    ASSERT_EQ(GameFishes::CreateFish(9, 2, 5, 0, 0, 1, 10), 2);
    const std::vector<Fish> fish = AllFish();
    // Both fish hold the same base and speed, so the school swells in step.
    for (const Fish& f : fish) {
        EXPECT_EQ(f.sprite.scaleAnim, 1.0f);
        EXPECT_FLOAT_EQ(f.sprite.scaleBase, 4.2302980f);
        EXPECT_FLOAT_EQ(f.sprite.scaleSpeed, 0.96232665f);
    }
    // The positions come from the draws behind the pulse. Drawing the pulse for each fish, or
    // after the positions, would change them.
    EXPECT_FLOAT_EQ(fish[0].place.Position.x, -5.2276635f);
    EXPECT_FLOAT_EQ(fish[1].place.Position.z, 0.97415924f);

    world->Entities().Clear();
    // A kind without a pulse leaves the three fields at 0.
    GameFishes::CreateFish(8, 1, 5, 0, 0, 1, 10);
    const Fish eel = AllFish().at(0);
    EXPECT_EQ(eel.sprite.scaleAnim, 0.0f);
    EXPECT_EQ(eel.sprite.scaleBase, 0.0f);
    EXPECT_EQ(eel.sprite.scaleSpeed, 0.0f);
}

// Each kind's row: animation, first frame, name id, speed, base scale, and the school's values.
TEST_F(GameFishesTest, KindRows) {
    // The hook's value ends up in the target field of the new fish, checked as 13 below.
    GameFishes::hooks().missionKind = [] { return 13; };
    // Kinds 12 and -1 have no row of their own and take the same values as kind 0, yet the fish
    // keep the number they were asked for. Several kinds share the "fish" animation and differ in
    // speed or scale.
    const struct {
        int type;
        const char* animation;
        const char* firstFrame;
        int frames;
        int nameId;
        float speed;
        float baseScale;
    } cases[] = {
        {0, "fish", "simple_0", 8, 10, 1.0f, 5},   {1, "fish", "simple_0", 8, 10, 1.0f, 5},
        {2, "marlin", "marlin_7", 8, 20, 1.6f, 8}, {3, "fish", "simple_0", 8, 10, 1.3f, 6},
        {4, "fish", "simple_0", 8, 21, 1.4f, 6},   {5, "fish", "simple_0", 8, 10, 1.0f, 5},
        {6, "bob", "bob_0", 10, 22, 2.0f, 8},      {7, "m", "m_0", 19, 23, 1.6f, 7},
        {8, "eel", "eel_0", 14, 11, 0.8f, 13},     {9, "round", "r_0", 1, 12, 0.3f, 5},
        {10, "cert", "c_0", 7, 13, 0.8f, 4},       {11, "flounder", "flo_0", 8, 14, 1.3f, 6},
        {12, "fish", "simple_0", 8, 10, 1.0f, 5},  {-1, "fish", "simple_0", 8, 10, 1.0f, 5},
    };
    Atlas& atlas = Atlas::Instance();
    for (const auto& c : cases) {
        world->Entities().Clear();
        ASSERT_EQ(GameFishes::CreateFish(c.type, 20, 77, 30, -40, 2.5f, 80), 20) << c.type;
        EXPECT_EQ(GameFishes::RowOf(c.type).animation, c.animation);
        const SpriteData first = atlas.GetSpriteData(c.firstFrame);
        for (const Fish& f : AllFish()) {
            EXPECT_EQ(f.group.group, 77);
            EXPECT_EQ(f.group.type, c.type);
            EXPECT_EQ(f.group.name, c.nameId) << c.type;
            EXPECT_EQ(f.group.target, 13);
            EXPECT_FLOAT_EQ(f.group.speed, c.speed) << c.type;
            EXPECT_EQ(f.group.centerX, 30.0f);
            EXPECT_EQ(f.group.centerZ, -40.0f);
            EXPECT_EQ(f.group.centerArea, 2.5f);
            EXPECT_EQ(f.sprite.uv, first.Uv) << c.type;
            EXPECT_EQ(f.sprite.offsetX, -9.0f);
            EXPECT_EQ(f.sprite.offsetY, 14.0f);
            // The drawn scale lies between 0.75 and 1.5 times the kind's base, the upper end
            // excluded. For kind 8 with base 13 that is 9.75 up to just under 19.5.
            EXPECT_GE(f.sprite.scale.x, 0.75f * c.baseScale) << c.type;
            EXPECT_LT(f.sprite.scale.x, 1.5f * c.baseScale) << c.type;
            EXPECT_EQ(f.pixels, first.Size);
            EXPECT_EQ(f.frames, c.frames) << c.type;
            EXPECT_EQ(f.animation.frameCount, c.frames);
            EXPECT_GE(f.animation.currentFrame, 0);
            EXPECT_LT(f.animation.currentFrame, 5);
            // The school's centre is (30, -40) and the last argument, 80, bounds the distance on
            // each axis, hence the + 40 for z.
            EXPECT_LE(std::abs(f.place.Position.x - 30), 80.0f);
            EXPECT_LE(std::abs(f.place.Position.z + 40), 80.0f);
        }
    }
    // The set is a shared component, so it is read from the store's distinct values and not from a
    // fish.
    EXPECT_EQ(world->Entities().UniqueSharedValues<Boid>().back(), Boid{42});
}

// The shipped catalogue is the built-in one; a bad entry keeps its defaults with a line each.
TEST_F(GameFishesTest, Catalogue) {
    EXPECT_FLOAT_EQ(GameFishes::RowOf(8).baseScale, 13);
    EXPECT_TRUE(warnings.empty());

    // Kind 6 is complete and replaces its row. Kind 8 has a speed of the wrong type and a cycle
    // that is not positive, so those two fields fall back one by one. Kind 99 does not exist, and
    // the bare string, having no kind to read, is reported as -1.
    GameFishes::LoadCatalogue(R"({"kinds": [
        {"kind": 6, "speed": 3.5, "cycle": 0.2, "baseScale": 9},
        {"kind": 8, "speed": "fast", "cycle": 0, "baseScale": 13},
        {"kind": 99, "speed": 1}, "nonsense"]})");
    EXPECT_FLOAT_EQ(GameFishes::RowOf(6).speed, 3.5f);
    EXPECT_FLOAT_EQ(GameFishes::RowOf(6).cycle, 0.2f);
    EXPECT_FLOAT_EQ(GameFishes::RowOf(6).baseScale, 9);
    EXPECT_FLOAT_EQ(GameFishes::RowOf(8).speed, 0.8f);
    EXPECT_FLOAT_EQ(GameFishes::RowOf(8).cycle, 0.5f);
    EXPECT_FLOAT_EQ(GameFishes::RowOf(7).speed, 1.6f);  // not listed: built in
    EXPECT_EQ(GameFishes::RowOf(6).animation, "bob");
    EXPECT_TRUE(Warned("[fishes] catalogue kind 8: speed is not"));
    EXPECT_TRUE(Warned("[fishes] catalogue kind 8: cycle is not positive, using 0.5"));
    EXPECT_TRUE(Warned("[fishes] catalogue: no kind 99, entry skipped"));
    EXPECT_TRUE(Warned("[fishes] catalogue: no kind -1, entry skipped"));

    warnings.clear();
    // Valid JSON without a list of kinds puts back the whole built-in table: kind 6 returns from
    // 3.5 to 2.0.
    GameFishes::LoadCatalogue("[1, 2]");
    EXPECT_TRUE(Warned("[fishes] catalogue: no list of kinds, using the built-in kinds"));
    EXPECT_FLOAT_EQ(GameFishes::RowOf(6).speed, 2.0f);
}

TEST_F(GameFishesTest, ColoursByKind) {
    // Kinds 0 and 12 take their colour from this function, while 3 and 4 have fixed colours that
    // ignore it. The one-number Color fills alpha as well, so kind 12 expects 0.7 in four
    // channels.
    UpdateBoidsColorSystem::SetPalette(
        {[](int type) { return type == 0 ? Color(0.1f, 0.2f, 0.3f, 1) : Color(0.7f); }, nullptr});
    const struct {
        int type;
        Color colour;
    } fixed[] = {{0, {0.1f, 0.2f, 0.3f, 1}},
                 {12, {0.7f, 0.7f, 0.7f, 0.7f}},
                 {3, {250 / 255.0f, 167 / 255.0f, 26 / 255.0f, 1}},
                 {4, {0.6f, 0.08f, 0.57f, 1}}};
    for (const auto& c : fixed) {
        world->Entities().Clear();
        GameFishes::CreateFish(c.type, 3, 1, 0, 0, 1, 80);
        for (const Fish& f : AllFish()) EXPECT_EQ(f.sprite.color, c.colour) << c.type;
    }
    world->Entities().Clear();
    // Kind 5 draws red, green and blue for each fish, with a fixed alpha of 0.9.
    GameFishes::CreateFish(5, 50, 1, 0, 0, 1, 80);
    std::vector<Color> colours;
    for (const Fish& f : AllFish()) {
        EXPECT_EQ(f.sprite.color.a, 0.9f);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_GE(f.sprite.color[ch], 0.0f);
            EXPECT_LT(f.sprite.color[ch], 1.0f);
        }
        colours.push_back(f.sprite.color);
    }
    // Sorting by red puts the extremes at the two ends, so a difference between them shows that
    // the school does not share one colour.
    std::sort(colours.begin(), colours.end(), [](const Color& a, const Color& b) { return a.r < b.r; });
    EXPECT_NE(colours.front(), colours.back());
}

// The "fish" animation keeps the frame time of the first kind made with it.
TEST_F(GameFishesTest, FirstRegistrationOfTheFishAnimationWins) {
    // Kind 3 comes first, with a cycle of 0.3 s over 8 frames: 0.0375 s a frame. Kind 0 uses the
    // same animation name and finds it registered, so its fish run at that pace too.
    GameFishes::CreateFish(3, 1, 1, 0, 0, 1, 80);
    GameFishes::CreateFish(0, 1, 1, 0, 0, 1, 80);
    const AnimationData* fish = Atlas::Instance().GetAnimation("fish");
    ASSERT_NE(fish, nullptr);
    EXPECT_FLOAT_EQ(fish->FrameTime, 0.3f / 8);
    for (const Fish& f : AllFish()) EXPECT_FLOAT_EQ(f.animation.frameTimerMax, 0.3f / 8);
    // A different animation name gets its own timing: 0.75 s over 8 frames.
    GameFishes::CreateFish(2, 1, 1, 0, 0, 1, 80);
    EXPECT_FLOAT_EQ(Atlas::Instance().GetAnimation("marlin")->FrameTime, 0.75f / 8);
}

TEST_F(GameFishesTest, CreationFailureIsCaughtAndReported) {
    world.reset();  // no world to make fish in
    // The failure does not reach the caller: it gets 0 fish, and the warning names kind, count and
    // group in that order.
    EXPECT_EQ(GameFishes::CreateFish(0, 10, 1, 0, 0, 1, 80), 0);
    EXPECT_TRUE(Warned("[fish] create: 0,10,1"));
}

TEST_F(GameFishesTest, CreateRandomFishDrawsTheSizeFromTheEngine) {
    for (int i = 0; i < 20; ++i) {
        world->Entities().Clear();
        // The size is drawn from 3 up to but not including 6, so 3, 4 or 5 fish.
        const int n = GameFishes::CreateRandomFish(0, 3, 6, 1, 0, 0, 1);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        EXPECT_EQ(world->Entities().Query<BoidGroup>().Count(), n);
    }
}

// The plain branch of SpawnAt by level: kind -> [min, max] count (kind 1 is always the marker's 40).
TEST_F(GameFishesTest, SpawnAtLevelTable) {
    using Range = std::pair<int, int>;
    // Both ends of a range are allowed. A minimum of 0 means the kind may be absent, and an absent
    // kind has no entry in the counts. Kind 3 is a fixed 4 on level 1 and kind 4 a fixed 3 on
    // level 3; on the later levels listed their numbers vary from 0.
    const struct {
        int level;
        std::map<int, Range> kinds;
    } cases[] = {
        {0, {{1, {40, 40}}}},
        {1, {{1, {40, 40}}, {3, {4, 4}}}},
        {2, {{1, {40, 40}}, {3, {0, 4}}, {11, {0, 7}}}},
        {3, {{1, {40, 40}}, {3, {0, 4}}, {11, {0, 7}}, {4, {3, 3}}}},
        {5, {{1, {40, 40}}, {3, {0, 4}}, {11, {0, 7}}, {4, {0, 3}}, {9, {0, 7}}}},
        {6, {{1, {40, 40}}, {3, {0, 4}}, {11, {0, 7}}, {4, {0, 3}}, {9, {0, 7}}, {10, {0, 7}}}},
        {7,
         {{1, {40, 40}},
          {3, {0, 4}},
          {11, {0, 7}},
          {4, {0, 3}},
          {9, {0, 7}},
          {10, {0, 7}},
          {6, {0, 7}},
          {7, {0, 7}},
          {8, {0, 7}}}},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 8; ++round) {
            world->Entities().Clear();
            // Chances 0 to 25 lead to the plain branch, 26 to 29 to the special schools. The eight
            // rounds use 0 to 7.
            SeedForChance(round % 26);  // never one of the special schools
            GameFishes::SpawnAt(200, 300, 0.6f, 9, 40, c.level);
            for (const auto& [kind, count] : CountByKind()) {
                // Stops the test at an unlisted kind, for which the lookups with at() below would
                // throw.
                ASSERT_TRUE(c.kinds.contains(kind)) << "level " << c.level << " kind " << kind;
                EXPECT_GE(count, c.kinds.at(kind).first) << "level " << c.level << " kind " << kind;
                EXPECT_LE(count, c.kinds.at(kind).second) << "level " << c.level << " kind " << kind;
            }
            EXPECT_EQ(CountByKind()[1], 40);
        }
    }
    // The extras live in the marker's area; the plain school at home scale 1.
    for (const Fish& f : AllFish()) {
        EXPECT_EQ(f.group.group, 9);
        EXPECT_EQ(f.group.centerArea, f.group.type == 1 ? 1.0f : 0.6f);
    }
    EXPECT_TRUE(warnings.empty());
}

// On the first level the chance is always 0: only the plain school, whatever the draw.
TEST_F(GameFishesTest, SpawnAtFirstLevelIsAlwaysPlain) {
    // On a later level this draw would bring the gold school.
    SeedForChance(29);
    GameFishes::SpawnAt(0, 0, 0.6f, 9, 40, 0);
    EXPECT_EQ(CountByKind(), (std::map<int, int>{{1, 40}}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GameFishesTest, SpawnAtSpecialSchools) {
    // Both ends of the count are allowed: 10 to 29 fish for chance 29. Chances 27 and 28 give the
    // same school, which makes it twice as likely as either of the others.
    const struct {
        int chance;
        const char* warning;
        int kind;
        int from, to;
    } cases[] = {{29, "[fishes] !!!!! Gold Spawn:12.5x-300", 3, 10, 29},
                 {28, "[fishes] !!!!! Siler Spawn:12.5x-300", 4, 50, 99},
                 {27, "[fishes] !!!!! Siler Spawn:12.5x-300", 4, 50, 99},
                 {26, "[fishes] Massive Spawn:12.5x-300", 6, 200, 399}};
    for (const auto& c : cases) {
        world->Entities().Clear();
        warnings.clear();
        SeedForChance(c.chance);
        GameFishes::SpawnAt(12.5f, -300, 0.55f, 4, 40, 5);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], c.warning);
        const std::map<int, int> counts = CountByKind();
        // A special school takes the place of the plain 40 and of the level's extras, so a single
        // kind is left.
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_GE(counts.at(c.kind), c.from);
        EXPECT_LE(counts.at(c.kind), c.to);
        for (const Fish& f : AllFish()) EXPECT_EQ(f.group.centerArea, 0.55f);
    }
}

// Tank: the rest up to the tank size, a few gold and power fish, and big kinds on late levels.
TEST_F(GameFishesTest, SpawnFillsTheTank) {
    // The extras come on top of the tank's number. With a tank of 1000 and 300 alive on level 7,
    // 700 fish are shared among the kinds 1, 3 and 4, and ten of kind 7 are added.
    const struct {
        int tank, alive, level;
        std::map<int, int> extra;
    } cases[] = {
        {1000, 0, 0, {}}, {1000, 300, 7, {{7, 10}}}, {1249, 0, 8, {{7, 10}}}, {1003, 0, 9, {{6, 10}, {7, 10}, {8, 2}}}};
    for (const auto& c : cases) {
        world->Entities().Clear();
        messages.clear();
        // No simulation step runs here to refresh the counter, so the test sets by hand the number
        // Spawn reads.
        BoidSystem::NrOfBoidsAlive = c.alive;
        GameFishes::Spawn(c.tank, c.level);
        std::map<int, int> counts = CountByKind();
        const int gold = counts[3], power = counts[4];
        EXPECT_LE(gold, 10);
        EXPECT_LE(power, 10);
        // Gold and power fish are taken out of the missing number, not added to it, so the three
        // kinds together fill the gap exactly.
        EXPECT_EQ(counts[1] + gold + power, c.tank - c.alive);
        for (const auto& [kind, n] : c.extra) EXPECT_EQ(counts[kind], n) << kind;
        // The message reports the plain fish alone, after gold and power have been subtracted,
        // next to the tank size and the number alive before.
        const int rest = counts[1];
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "[fishes] Fishes:" + std::to_string(rest) + "/" + std::to_string(c.tank) +
                                       " current: " + std::to_string(c.alive));
        for (const Fish& f : AllFish()) {
            EXPECT_EQ(f.group.group, 1);
            EXPECT_EQ(f.group.centerX, 0.0f);
            EXPECT_EQ(f.group.centerArea, 1.0f);
        }
    }
}

// A tank above the largest school comes as several schools, all of it, without the warning.
TEST_F(GameFishesTest, SpawnOfATankAboveTheSchoolLimit) {
    // CreateFish refuses more than 5000 in one call and would make none, so 6309 must be split.
    // Level 0 adds no big kinds, which leaves these three as the whole tank.
    GameFishes::Spawn(6309, 0);
    EXPECT_FALSE(Warned("[fishes] too much fishes:"));
    auto kinds = CountByKind();
    EXPECT_EQ(kinds[1] + kinds[3] + kinds[4], 6309);
}

TEST_F(GameFishesTest, RemoveByGroupAndAll) {
    GameFishes::CreateFish(0, 10, 1, 0, 0, 1, 80);
    GameFishes::CreateFish(0, 20, 2, 0, 0, 1, 80);
    GameFishes::CreateFish(0, 30, 3, 0, 0, 1, 80);
    GameFishes::RemoveByGroup(2);
    // Fish of a removed group stay in the store and gain a BoidLifetime; this counts those so
    // marked.
    auto leaving = [&](int group) {
        int n = 0;
        for (const ecs::Entity e : world->Entities().Query<BoidGroup, BoidLifetime>().Entities()) {
            n += world->Entities().GetComponent<BoidGroup>(e).group == group;
        }
        return n;
    };
    EXPECT_EQ(leaving(1), 0);
    EXPECT_EQ(leaving(2), 20);
    EXPECT_EQ(leaving(3), 0);
    const int32_t groups[] = {1, 3};
    GameFishes::RemoveByGroups(groups);
    // Removing several groups at once marks the two named ones, ten and thirty fish.
    EXPECT_EQ(leaving(1), 10);
    EXPECT_EQ(leaving(3), 30);

    // Unlike removal by group, this records the deletion in the end-of-simulation buffer. The 10 +
    // 20 + 30 fish therefore remain until the playback below.
    GameFishes::RemoveAll();
    EXPECT_EQ(world->Entities().Query<BoidGroup>().Count(), 60);  // gone at playback
    world->EndSimulation().Playback(world->Entities());
    EXPECT_EQ(world->Entities().Query<BoidGroup>().Count(), 0);
}

TEST_F(GameFishesTest, SceneSwarmIsDrawnOnly) {
    // This swarm has its own table, apart from the kinds of GameFishes: type 2 has base 10 here
    // and 8 there, and type 7 falls back to the simple fish.
    const struct {
        int type;
        const char* first;
        float base;
    } cases[] = {{0, "simple_0", 5}, {1, "d_1", 5}, {2, "marlin_7", 10}, {7, "simple_0", 5}};
    for (const auto& c : cases) {
        world->Entities().Clear();
        EXPECT_EQ(BoidEntities::Create(world.get(), c.type, 50), 50);
        // Without a BoidGroup these entities stay out of the queries that count or remove schools,
        // so they can share a store with them.
        EXPECT_EQ(world->Entities().Query<BoidGroup>().Count(), 0);
        const float4 uv = Atlas::Instance().GetUnitsUv(c.first);
        for (const ecs::Entity e : world->Entities().Query<Sprite_Data, ecs::LocalToWorld>().Entities()) {
            const Sprite_Data& s = world->Entities().GetComponent<Sprite_Data>(e);
            const float3 p = world->Entities().GetComponent<ecs::LocalToWorld>(e).Position;
            EXPECT_EQ(s.uv, uv) << c.type;
            EXPECT_EQ(s.color, BoidEntities::kColor);
            EXPECT_GE(s.scale.x, 0.75f * c.base);
            EXPECT_LT(s.scale.x, 1.5f * c.base);
            // Positions cover a square of 600 units around the origin, with the upper edge
            // excluded.
            EXPECT_GE(p.x, -300.0f);
            EXPECT_LT(p.x, 300.0f);
            EXPECT_GE(p.z, -300.0f);
            EXPECT_LT(p.z, 300.0f);
            EXPECT_EQ(*world->Entities().TryGetSharedComponent<Boid>(e), Boid{42});
        }
    }
    EXPECT_TRUE(Atlas::Instance().HasAnimation("buble"));
}

}  // namespace
}  // namespace shoal
