/*
 * Checks the sprite atlas: lookups by name, animations built from its frames, and the reading of
 * its picture, rectangle and animation files. Most cases start from Small, a catalogue made in
 * memory, and need no file. The parameterised suite copies the shipped atlas to a scratch folder
 * and replaces one file at a time. The shipped-atlas case works on the shared instance and resets
 * it before and after, so what it registers stays out of other cases. Two short cases cover the
 * quad mesh and the clock helpers of GameUtils.
 */
#include "render/Atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "render/AtlasFiles.h"
#include "render/GameUtils.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

// A rectangle is {width, height, x offset, y offset} in texture fractions, so scale 1 with offset
// 0 is the full texture.
const float4 kWhole{1, 1, 0, 0};

// Four entries make three keys: cutting the last "(Clone)" gives "a" twice, "b" and "c(Clone)".
// The sizes fit a 64 by 64 texture (16 / 64 = 0.25, 32 / 64 = 0.5), though the picture itself
// stays empty because these tests read only the catalogue.
Atlas Small() {
    const std::vector<AtlasSprite> sprites = {
        {"a(Clone)", {0.25f, 0.5f, 0.0f, 0.5f}, {16, 32}},
        {"a(Clone)", {0.25f, 0.5f, 0.75f, 0.0f}, {16, 32}},  // same key: the first one stays
        {"b", {0.25f, 0.5f, 0.25f, 0.5f}, {16, 32}},
        {"c(Clone)(Clone)", {0.5f, 0.5f, 0.5f, 0.5f}, {32, 32}},
    };
    return Atlas(sprites, ImageRGBA{});
}

TEST(AtlasTest, SpritesAreKeyedByTheNameBeforeTheLastCloneSuffixFirstOneWins) {
    const Atlas atlas = Small();
    EXPECT_EQ(atlas.SpriteCount(), 3u);
    EXPECT_EQ(atlas.GetUnitsUv("a"), float4(0.25f, 0.5f, 0.0f, 0.5f));
    EXPECT_TRUE(atlas.HasUnits("c(Clone)"));
    // Only stored names are shortened. The name asked for is used as it is, so the full original
    // name finds nothing.
    EXPECT_FALSE(atlas.HasUnits("a(Clone)"));
}

TEST(AtlasTest, UnknownNamesAnswerTheWholeTexture) {
    const Atlas atlas = Small();
    EXPECT_EQ(atlas.GetUnitsUv("nope"), kWhole);
    EXPECT_EQ(Atlas::GetSpriteUv(nullptr), kWhole);
    // An unknown frame keeps its slot as the whole texture, so positions in the result still match
    // the names passed in.
    EXPECT_EQ(atlas.GetAnimationUvArray(std::vector<std::string>{"b", "nope"}),
              (std::vector<float4>{atlas.GetUnitsUv("b"), kWhole}));
    EXPECT_EQ(atlas.GetAnimationUvArray("b"), std::vector<float4>{atlas.GetUnitsUv("b")});
    int warnings = 0;
    // The capture refers to a local counter and must be removed before the test returns.
    Log::SetCapture([&](std::string_view, bool warning) { warnings += warning ? 1 : 0; });
    EXPECT_EQ(atlas.GetSpriteData("nope").Uv, kWhole);  // a caller's mistake: logged, not fatal
    Log::SetCapture({});
    EXPECT_EQ(warnings, 1);
}

TEST(AtlasTest, SpriteDataCarriesRectangleAndPixelSize) {
    const SpriteData data = Small().GetSpriteData("b");
    EXPECT_EQ(data.Uv, float4(0.25f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(data.Material, 0);
    EXPECT_EQ(data.Size, float3(16, 32, 1));
}

TEST(AtlasTest, FirstRegistrationOfAnAnimationWins) {
    Atlas atlas = Small();
    const std::vector<std::string> frames = {"b", "a"};
    atlas.AddAnimation("fish", frames, 0.42f / 8);
    // The second "fish" differs in both frames and time, so the checks below would show a
    // replacement or a merge. It takes no index either: "other" gets 1.
    atlas.AddAnimation("fish", std::vector<std::string>{"a"}, 0.3f / 8);
    atlas.AddAnimation("other", std::vector<std::string>{"a"}, 1);
    ASSERT_EQ(atlas.Animations().size(), 2u);
    const AnimationData* fish = atlas.GetAnimation("fish");
    ASSERT_NE(fish, nullptr);
    EXPECT_FLOAT_EQ(fish->FrameTime, 0.42f / 8);
    EXPECT_EQ(fish->Index, 0);
    EXPECT_EQ(atlas.FindAnimation("other"), 1);
    // Width and height are stored once for the animation, while Uv holds just the offset of each
    // frame, in the order given: "b", then "a".
    EXPECT_EQ(fish->Width, 0.25f);
    EXPECT_EQ(fish->Height, 0.5f);
    EXPECT_EQ(fish->Uv, (std::vector<float2>{{0.25f, 0.5f}, {0.0f, 0.5f}}));
    EXPECT_EQ(atlas.FindAnimation("missing"), -1);
    EXPECT_EQ(atlas.GetAnimation("missing"), nullptr);
    // An animation without frames is not registered at all.
    atlas.AddAnimation("empty", std::vector<std::string>{}, 1);
    EXPECT_FALSE(atlas.HasAnimation("empty"));
}

TEST(AtlasTest, AnimationDataStartsWhereAskedOnTheFirstFrameRectangle) {
    Atlas atlas = Small();
    atlas.AddAnimation("fish", std::vector<std::string>{"b", "a", "c"}, 0.05f);
    // The start frame is returned as passed, even though 3 is past the last index of three frames
    // (0 to 2), and the rectangle is still that of the first frame.
    const SpriteSheetAnimation_Data data = atlas.GetSpriteSheetAnimationData("fish", 3);
    EXPECT_EQ(data.currentFrame, 3);
    EXPECT_EQ(data.frameCount, 3);
    EXPECT_EQ(data.repetition, AnimationRepetition::Loop);
    EXPECT_FLOAT_EQ(data.frameTimerMax, 0.05f);
    EXPECT_EQ(data.frameTimer, 0.0f);
    EXPECT_EQ(data.uv, atlas.GetUnitsUv("b"));

    // Without an animation of that name the lookup falls back to a sprite, giving no frames and no
    // frame time. If there is no such sprite either, the whole texture is the answer.
    const SpriteSheetAnimation_Data still = atlas.GetSpriteSheetAnimationData("a", 2);
    EXPECT_EQ(still.frameCount, 0);
    EXPECT_EQ(still.frameTimerMax, 0.0f);
    EXPECT_EQ(still.uv, atlas.GetUnitsUv("a"));
    EXPECT_EQ(atlas.GetSpriteSheetAnimationData("nothing", 0).uv, kWhole);
}

TEST(AtlasTest, AnimationFileRegistersInOrderAndBadFilesChangeNothing) {
    Atlas atlas = Small();
    // The value of "fps" becomes FrameTime directly, without being inverted: 0.25 gives 0.25, not
    // 4. The third entry has neither name nor sprites and is left out.
    atlas.LoadFromJsonText(R"({"vesrion":"1","animations":[
        {"name":"x","fps":0.25,"sprites":["a","b"]},
        {"name":"y","sprites":["b"]},
        {"fps":2}]})");
    ASSERT_EQ(atlas.Animations().size(), 2u);
    EXPECT_FLOAT_EQ(atlas.GetAnimation("x")->FrameTime, 0.25f);
    EXPECT_FLOAT_EQ(atlas.GetAnimation("y")->FrameTime, 1.0f);  // "fps" defaults to 1

    // Empty, cut short or of the wrong shape: each text must leave the two animations already
    // registered as they were.
    for (const char* bad : {"", "{", "[]", R"({"animations":3})", "null"}) atlas.LoadFromJsonText(bad);
    atlas.LoadFromJson("/nonexistent/animations.json");
    EXPECT_EQ(atlas.Animations().size(), 2u);
}

TEST(AtlasTest, RectangleFileCountsRowsFromTheTopAndSkipsBadEntries) {
    // Rows in the file count from the top and v counts from the bottom, so v = 1 - (y + h) / 64.
    // "top" gives 1 - 16 / 64 = 0.75 and "bottom" gives 1 - 64 / 64 = 0. "outside" would end at 60
    // + 32 = 92, past the 64 pixel edge, and "broken" has a text for x.
    const auto sprites = AtlasFiles::ParseRects(R"({"sprites":[
        {"name":"top","x":0,"y":0,"w":32,"h":16},
        {"name":"outside","x":60,"y":0,"w":32,"h":16},
        {"name":"broken","x":"1"},
        {"name":"bottom","x":32,"y":48,"w":32,"h":16}]})",
                                                {64, 64});
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].uv, float4(0.5f, 0.25f, 0.0f, 0.75f));
    EXPECT_EQ(sprites[1].uv, float4(0.5f, 0.25f, 0.5f, 0.0f));
    EXPECT_EQ(sprites[1].sizePixels, float2(32, 16));
    EXPECT_TRUE(AtlasFiles::ParseRects("not json", {64, 64}).empty());
}

TEST(AtlasTest, MissingAtlasFilesGiveAnEmptyCatalogue) {
    const AtlasFiles files = AtlasFiles::Load("/nonexistent");
    EXPECT_TRUE(files.sprites.empty());
    EXPECT_TRUE(files.picture.pixels.empty());
}

// The shipped atlas and animation file hold every sprite the fish and the spawner ask for.
TEST(AtlasTest, ShippedAtlasHasEveryFishFrame) {
    // The first registration of an animation wins, so a leftover one in the shared instance would
    // hide what the shipped file says.
    Atlas::ResetInstance();
    Atlas& atlas = Atlas::Instance();
    // First and last number of each kind, both included. The counts 8 + 8 + 10 + 19 + 14 + 1 + 7 +
    // 8 + 6 make the 81 places expected below.
    const std::pair<const char*, std::pair<int, int>> kinds[] = {
        {"simple_", {0, 7}}, {"marlin_", {0, 7}}, {"bob_", {0, 9}}, {"m_", {0, 18}}, {"eel_", {0, 13}},
        {"r_", {0, 0}},      {"c_", {0, 6}},      {"flo_", {0, 7}}, {"d_", {1, 6}}};
    std::set<std::pair<float, float>> offsets;
    for (const auto& [prefix, range] : kinds) {
        for (int i = range.first; i <= range.second; ++i) {
            const std::string name = prefix + std::to_string(i);
            // Must stop the test here: a missing name answers the whole texture, {1, 1, 0, 0}, and
            // that would pass each of the bounds checks that follow.
            ASSERT_TRUE(atlas.HasUnits(name)) << name;
            const float4 uv = atlas.GetUnitsUv(name);
            EXPECT_GT(uv.x, 0);
            EXPECT_LE(uv.z + uv.x, 1.0f);
            EXPECT_LE(uv.w + uv.y, 1.0f);
            offsets.insert({uv.z, uv.w});
        }
    }
    EXPECT_EQ(offsets.size(), 81u);  // no two sprites share a place
    const ImageRGBA& picture = atlas.GetMaterial(0).mainTexture();
    // Four bytes for each pixel, with no padding between rows.
    EXPECT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width * picture.height * 4));
    EXPECT_EQ(atlas.GetMaterial(0).shader(), "mc/InstancedShader");

    atlas.LoadFromJson(std::filesystem::path(SHOAL_SOURCE_DIR) / "data" / "animations.json");
    // The same frame counts as the sprite kinds above, in the same order, under the animations'
    // own names.
    const std::pair<const char*, int> animations[] = {{"fish", 8}, {"marlin", 8},   {"bob", 10},
                                                      {"m", 19},   {"eel", 14},     {"round", 1},
                                                      {"cert", 7}, {"flounder", 8}, {"buble", 6}};
    for (const auto& [name, frames] : animations) {
        const AnimationData* animation = atlas.GetAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_EQ(static_cast<int>(animation->Uv.size()), frames) << name;
    }
    // The order in the file decides the first frame, not the number in the sprite's name: the
    // marlin begins on 7.
    EXPECT_EQ(atlas.GetSpriteSheetAnimationData("marlin", 0).uv, atlas.GetUnitsUv("marlin_7"));
    EXPECT_FLOAT_EQ(atlas.GetAnimation("fish")->FrameTime, 0.42f / 8);
    Atlas::ResetInstance();
}

TEST(GameUtilsTest, QuadMeshIsCentredAndFacesMinusZ) {
    const MeshData quad = GameUtils::GenerateQuadMesh(2, 4);
    // Corners run bottom left, bottom right, top left, top right, and the uvs below follow the
    // same order.
    EXPECT_EQ(quad.vertices, (std::vector<float3>{{-1, -2, 0}, {1, -2, 0}, {-1, 2, 0}, {1, 2, 0}}));
    // The triangles share the diagonal from corner 1 to corner 2. Both wind the same way: the
    // cross product of (0 to 2) and (0 to 1) is (0, 4, 0) x (2, 0, 0) = (0, 0, -8), along the
    // normals.
    EXPECT_EQ(quad.triangles, (std::vector<uint16_t>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(quad.normals, std::vector<float3>(4, float3(0, 0, -1)));
    EXPECT_EQ(quad.uvs, (std::vector<float2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(GameUtilsTest, ElapsedSecondsAreDifferences) {
    EXPECT_EQ(GameUtils::TimeSecondsElapsed(10, 4), 6);
    const int64_t now = GameUtils::TimeCurrent();
    // A large lower bound rules out a clock that counts from the start of the process.
    EXPECT_GT(now, 1'600'000'000);
    EXPECT_GE(GameUtils::TimeSecondsElapsed(now), 0);
}

// The atlas's three files, each replaced by what a hostile tester leaves there: no sprites (or
// no animations), one line naming the file, and nothing thrown.
struct AtlasFileCase {
    const char* file;  // under <assets>/
    // Also picks the loader under test: LoadFromJson on the file itself, or AtlasFiles::Load on
    // the folder.
    bool animations;   // the animation file rather than the atlas
    // Carries a name for the test's title and a `make` function that leaves the bad content at a
    // given path.
    test::HostileCase hostile;
};

class AtlasFileTest : public test::HostileFileTest, public ::testing::WithParamInterface<AtlasFileCase> {};

TEST_P(AtlasFileTest, IsRefusedWithOneLineAndNothingLoads) {
    const AtlasFileCase& c = GetParam();
    const std::filesystem::path source = std::filesystem::path(SHOAL_SOURCE_DIR) / "assets" / "atlas";
    std::filesystem::create_directories(dir / "atlas");
    // Both atlas files start out as shipped, so a refusal can come only from the one replaced
    // below.
    for (const char* name : {"Units.png", "Units.json"})
        std::filesystem::copy_file(source / name, dir / "atlas" / name);
    const std::filesystem::path file = dir / c.file;
    // Clears the path so that `make` starts from nothing. The animation file was not copied, and
    // removing an absent file merely returns false.
    std::filesystem::remove(file);
    c.hostile.make(file);
    if (c.animations) {
        // A new atlas for each case, so an empty list means that this file added nothing.
        Atlas atlas = Small();
        atlas.LoadFromJson(file);
        EXPECT_TRUE(atlas.Animations().empty());
    } else {
        const AtlasFiles files = AtlasFiles::Load(dir);
        EXPECT_TRUE(files.sprites.empty());
    }
    ExpectOneLineNaming(file, "[atlas] ");
}

std::vector<AtlasFileCase> AtlasFileCases() {
    std::vector<AtlasFileCase> cases;
    for (const char* file : {"atlas/Units.png", "atlas/Units.json", "animations.json"}) {
        // The size limit depends on the kind of file, so the picture and the two JSON files each
        // get cases built around their own limit.
        const bool picture = std::string_view(file).ends_with(".png");
        for (auto& hostile :
             test::UnreadableFiles(SafeFile::MaxBytes(picture ? FileKind::Picture : FileKind::Layout))) {
            // Compared as a string_view, because == on two char pointers would compare addresses.
            // The range-for keeps the temporary vector alive, so its elements can be moved from.
            cases.push_back({file, std::string_view(file) == "animations.json", std::move(hostile)});
        }
    }
    // `make` does nothing here, so the path stays empty after the removal in the test body.
    cases.push_back({"animations.json", true, {"Missing", [](const auto&) {}}});
    cases.push_back({"atlas/Units.png", false, {"NotAPicture", [](const auto& f) { test::WriteFile(f, "{}"); }}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Hostile, AtlasFileTest, ::testing::ValuesIn(AtlasFileCases()), [](const auto& info) {
    std::string name = std::string(info.param.file) + "_" + info.param.hostile.name;
    // Test names may hold only letters, digits and underscores: "atlas/Units.png_NotAPicture"
    // becomes "atlas_Units_png_NotAPicture". The cast is needed because isalnum is undefined for
    // negative char values.
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(AtlasTest, WrongTypedEntriesAreSkippedNotThrown) {
    int warnings = 0;
    Log::SetCapture([&](std::string_view, bool warning) { warnings += warning ? 1 : 0; });
    const auto sprites = AtlasFiles::ParseRects(R"({"sprites":[
        {"name":"a","x":"0","y":0,"w":8,"h":8}, {"name":7,"x":0,"y":0,"w":8,"h":8}, "b", null,
        {"name":"ok","x":0,"y":0,"w":8,"h":8}]})",
                                                {64, 64});
    Atlas atlas = Small();
    // In "z" only the text "b" is a usable frame, and the number and the null beside it are
    // dropped, which leaves one. In "y" the sprites are a text instead of a list, so no frame is
    // left.
    atlas.LoadFromJsonText(R"({"animations":[{"name":["x"]}, {"name":"y","fps":"fast","sprites":"a"},
        {"name":"z","sprites":[1,"b",null]}]})");
    Log::SetCapture({});
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].name, "ok");
    EXPECT_EQ(atlas.GetAnimation("y"), nullptr);  // no frames: not registered
    ASSERT_NE(atlas.GetAnimation("z"), nullptr);
    EXPECT_EQ(atlas.GetAnimation("z")->Uv.size(), 1u);
    // A lower bound, so an entry may be reported by more than one line.
    EXPECT_GE(warnings, 5);
}

}  // namespace
}  // namespace shoal
