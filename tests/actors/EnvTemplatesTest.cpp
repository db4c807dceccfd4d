/*
 * Instantiates the sea floor's prefabs and its markers by path and checks what they draw: which
 * sheet, how large, at what height and in what order. The first test needs no frames, as position
 * and sprite are settled on creation. The second steps time to watch a burst fade and vanish, and
 * the third points the resources at an empty directory to see the floor made without pictures.
 */
#include "actors/EnvTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "actors/ActorTemplates.h"
#include "actors/UIBonus.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "progression/CResources.h"
#include "render/EnvAtlas.h"
#include "render/SpriteRenderer.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

class EnvTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        // The floor and marker paths used below become available through this call too; the tests
        // make no separate registration for EnvTemplates.
        ActorTemplates::Register();
    }
    void TearDown() override { test::ResetGame(); }
    HeadlessBackend backend;
};

// Both loop bounds are inclusive, so this gives 22 E, 5 G and 3 P paths plus the two named places,
// 32 in all.
std::vector<std::string> FloorPaths() {
    std::vector<std::string> paths;
    for (int i = 0; i <= 21; ++i) paths.push_back("Prefab/Env/E" + std::to_string(i));
    for (int i = 0; i <= 4; ++i) paths.push_back("Prefab/Env/G" + std::to_string(i));
    for (int i = 0; i <= 2; ++i) paths.push_back("Prefab/Env/P" + std::to_string(i));
    paths.push_back("Prefab/Env/Bermuda");
    paths.push_back("Prefab/Env/Atlantis");
    return paths;
}

TEST_F(EnvTemplatesTest, EveryFloorTemplateIsASpriteOfTheFloorWithItsOwnPicture) {
    std::set<std::string> sprites;
    for (const std::string& path : FloorPaths()) {
        GameObject* object = CResources::Instantiate(path, float3(10, -120, 20));
        ASSERT_NE(object, nullptr) << path;
        const SpriteRenderer* sprite = object->GetComponentInChildren<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << path;
        // The cell's ground and the special places are set on the water: their picture hangs below.
        const bool lowered =
            path.find("/P") != std::string::npos || path.ends_with("Bermuda") || path.ends_with("Atlantis");
        // With the object placed at y = -120, E3 must draw at exactly -120, while P0 must draw
        // kFloorDepth lower. The starting height is not zero, so a sprite that ignored its
        // parent's position would fail.
        EXPECT_FLOAT_EQ(sprite->transform().position().y, lowered ? -120.0f - EnvTemplates::kFloorDepth : -120.0f)
            << path;
        EXPECT_EQ(sprite->sheet, SpriteRenderer::Sheet::Floor) << path;
        EXPECT_GT(sprite->size.x, 10.0f) << path;
        EXPECT_LT(sprite->size.x, 500.0f) << path << ": no wider than a cell";
        EXPECT_LT(sprite->region.x, 0.5f) << path << ": a part of the atlas, not all of it";
        sprites.insert(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(sprites.size(), FloorPaths().size());
    // Wide ground under the grounds, the grounds under the single things.
    const auto order = [](const char* path) {
        return CResources::Instantiate(path)->GetComponentInChildren<SpriteRenderer>()->sortingOrder;
    };
    // Both comparisons are strict: P0 below G0 below E5. Equal orders would leave the overlap
    // undecided, so they fail.
    EXPECT_LT(order("Prefab/Env/P0"), order("Prefab/Env/G0"));
    EXPECT_LT(order("Prefab/Env/G0"), order("Prefab/Env/E5"));
}

TEST_F(EnvTemplatesTest, TheMarkersAreDrawnOverEverythingAndTheBurstCarriesItsLabelAndGoes) {
    GameObject* chevron = CResources::Instantiate(EnvTemplates::kChunkSpawnMarker);
    ASSERT_NE(chevron, nullptr);
    ASSERT_NE(chevron->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(chevron->GetComponent<SpriteRenderer>()->sheet, SpriteRenderer::Sheet::Marks);

    // Counted while the chevron exists, so it is in both totals and only the burst and whatever it
    // creates have to disappear.
    const size_t before = World::Current().ObjectCount();
    GameObject* burst = CResources::Instantiate(EnvTemplates::kFishSpawnEffect, float3(0, -50, 0));
    ASSERT_NE(burst, nullptr);
    UIBonus* label = burst->GetComponent<UIBonus>();
    ASSERT_NE(label, nullptr);
    label->SetText("+50");
    SpriteRenderer* sprite = burst->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sheet, SpriteRenderer::Sheet::Marks);
    // At 60 frames a second this is 1.5 s, and half the alpha left means a life of about 3 s. The
    // next 120 frames bring the total to 3.5 s, past its end, after which burst, label and sprite
    // must not be dereferenced.
    test::StepFrames(backend, 90);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f) << "half faded after half its life";
    test::StepFrames(backend, 120);
    EXPECT_EQ(World::Current().ObjectCount(), before) << "the burst and its label gone after the label's time";
}

TEST_F(EnvTemplatesTest, WithoutItsCatalogueTheFloorIsBareAndSaysSoOnce) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "shoal_env_templates_empty";
    std::filesystem::create_directories(empty);
    Resources::SetDataDirectory(empty);
    // Capturing has to start before the instantiation, which is when the missing catalogue is
    // reported.
    test::CapturedLog log;
    GameObject* rock = CResources::Instantiate("Prefab/Env/E3");
    ASSERT_NE(rock, nullptr) << "the object is made; it just draws nothing";
    EXPECT_EQ(rock->GetComponent<SpriteRenderer>(), nullptr);
    int catalogueLines = 0;
    for (const std::string& line : log.lines) catalogueLines += line.find("[env] no catalogue") != std::string::npos;
    EXPECT_EQ(catalogueLines, 1);
}

}  // namespace
}  // namespace shoal
