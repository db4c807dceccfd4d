/*
 * Checks the skin and creature catalogues against the shipped data and the actors' atlas, and how
 * the skin reader treats broken input. The shipped cases expect the exact ids in order and a
 * silent log. The broken cases put a skins.json of their own in place with UseSkins, ask the
 * catalogue, and call Restore before the next round. UseSkins does not reset the services itself,
 * so it belongs after SetUp or Restore and before the first question to a catalogue.
 */
#include "render/SkinArt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "render/ActorAtlas.h"

namespace shoal {
namespace {

// Every skin id the game's code names, and the models the map places.
const std::vector<std::string> kNamedSkins = {
    "shark",   "megalodon",     "hammerhead", "bonnethead", "tigershark",  "whaleshark", "foxshark",
    "sawfish", "threshershark", "seal",       "seal_baby",  "croco",       "dyno",       "crescshark",
    "worca",   "ancient",       "dragon",     "silver",     "bonus_coins", "bonus_stop", "bonus_fat"};
// Compared with the whole list from Ids(), so the order of the entries counts too.
const std::vector<std::string> kNamedCreatures = {"Stingray", "Turtle0",  "Squid0", "Orca",
                                                  "Whale",    "Buterfly", "Jelly",  "Submarine"};

class SkinArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetAll();
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetCapture({});
        Restore();
    }
    // The shipped data folder and fresh catalogues again.
    void Restore() {
        // A set `dir` marks that UseSkins is in force. Clearing it lets Restore run again from
        // TearDown without touching the data folder a second time.
        if (!dir.empty()) {
            Resources::SetDataDirectory(before);
            std::filesystem::remove_all(dir);
            dir.clear();
        }
        Services::ResetAll();
        lines.clear();
    }
    // A data folder holding only this skins.json.
    void UseSkins(const std::string& text) {
        // Overwritten on each call, so Restore has to come between two calls or the shipped folder
        // would be forgotten.
        before = Resources::DataDirectory();
        dir = std::filesystem::temp_directory_path() / ("shoal_skinart_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The temporary stream closes with the statement, so the file is complete before the
        // folder is switched.
        std::ofstream(dir / "skins.json") << text;
        Resources::SetDataDirectory(dir);
    }

    std::vector<std::string> lines;
    std::filesystem::path dir;
    std::filesystem::path before;
};

// The pointers lead into the skin passed in, which must outlive the list.
std::vector<const SkinPart*> PartsOf(const SkinArt& s) {
    std::vector<const SkinPart*> parts{&s.body, &s.jaw};
    for (const SkinPart& p : s.tail) parts.push_back(&p);
    return parts;
}

TEST_F(SkinArtTest, EveryShippedSkinReadsWithItsPartsInTheActorsAtlas) {
    EXPECT_EQ(SkinCatalogue::Ids(), kNamedSkins);
    const Atlas& atlas = ActorAtlas::Instance();
    for (const std::string& id : kNamedSkins) {
        SCOPED_TRACE(id);
        const SkinArt* skin = SkinCatalogue::Find(id);
        ASSERT_NE(skin, nullptr);
        EXPECT_GE(skin->tail.size(), 2u);
        EXPECT_LE(skin->tail.size(), 4u);
        EXPECT_GT(skin->jawBiteDegrees, 0);
        EXPECT_EQ(skin->icon, id + "_icon");
        EXPECT_TRUE(atlas.HasUnits(skin->icon));
        for (const SkinPart* part : PartsOf(*skin)) {
            EXPECT_TRUE(atlas.HasUnits(part->sprite)) << part->sprite;
            // Its quad in pixels is its size in the model's units at one scale for every part.
            EXPECT_NEAR(atlas.GetUnits(part->sprite).sizePixels.x, part->size.x * 100, 1.0f) << part->sprite;
        }
        // The jaw leads, the hinge is at its back, the segments run backwards joint to joint.
        EXPECT_GT(skin->jaw.offset.y, skin->body.offset.y);
        EXPECT_LT(skin->jawPivot.y, skin->jaw.offset.y);
        for (size_t i = 1; i < skin->tail.size(); ++i) {
            // Forward is +y, so each joint lies one segment length behind the previous one.
            EXPECT_NEAR(skin->tail[i].pivot.y, skin->tail[i - 1].pivot.y - skin->tail[i - 1].length, 0.02f);
        }
        // The last segment ends half the skin's length behind the centre: a length of 2.4 would
        // put it at -1.2.
        EXPECT_NEAR(skin->tail.back().pivot.y - skin->tail.back().length, -skin->length / 2, 0.1f);
    }
    EXPECT_EQ(SkinCatalogue::Find("seal")->companion, "seal_baby");
    // A silent log shows that no shipped entry was skipped.
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(SkinArtTest, EveryShippedCreatureReadsWithItsPartsInTheActorsAtlas) {
    EXPECT_EQ(CreatureCatalogue::Ids(), kNamedCreatures);
    const Atlas& atlas = ActorAtlas::Instance();
    for (const std::string& id : kNamedCreatures) {
        SCOPED_TRACE(id);
        const CreatureArt* creature = CreatureCatalogue::Find(id);
        ASSERT_NE(creature, nullptr);
        EXPECT_TRUE(atlas.HasUnits(creature->body.sprite));
        EXPECT_TRUE(atlas.HasUnits(creature->icon));
        // Either list may be empty, but not both.
        EXPECT_FALSE(creature->tail.empty() && creature->fins.empty()) << "something of it moves";
        for (const auto* parts : {&creature->tail, &creature->fins}) {
            for (const SkinPart& part : *parts) EXPECT_TRUE(atlas.HasUnits(part.sprite)) << part.sprite;
        }
    }
    EXPECT_EQ(CreatureCatalogue::Find("Turtle0")->fins.size(), 4u);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(SkinArtTest, TheEffectSpritesAreInTheActorsAtlas) {
    for (const char* name : {"fx_puff", "fx_star", "fx_spark", "fx_bubble", "fx_coin"}) {
        EXPECT_TRUE(ActorAtlas::Instance().HasUnits(name)) << name;
    }
    // Addresses are compared: a known path leads to the shared atlas itself, not a copy, and an
    // unknown path gives null.
    EXPECT_EQ(ActorAtlas::ByPath("Atlas/Actors"), &ActorAtlas::Instance());
    EXPECT_EQ(ActorAtlas::ByPath("Atlas/Units"), &Atlas::Instance());
    EXPECT_EQ(ActorAtlas::ByPath("Atlas/Other"), nullptr);
}

TEST_F(SkinArtTest, UnknownIdsAreNotFoundAndTheFallbackIsTheShark) {
    EXPECT_EQ(SkinCatalogue::Find("nessie"), nullptr);
    EXPECT_EQ(CreatureCatalogue::Find("nessie"), nullptr);
    // The same address, so the fallback is the catalogue's own entry as long as that entry could
    // be read.
    EXPECT_EQ(&SkinCatalogue::Fallback(), SkinCatalogue::Find("shark"));
    EXPECT_TRUE(lines.empty());
}

constexpr const char* kGoodPart = R"({"sprite": "x_body", "size": [1, 1], "offset": [0, 0]})";

// `fields` is appended after the length and must bring its own leading comma. Left empty it gives
// an entry that is accepted even without a tail.
std::string Entry(const std::string& id, const std::string& fields) {
    return R"({"id": ")" + id + R"(", "body": )" + kGoodPart + R"(, "jaw": )" + kGoodPart +
           R"(, "icon": "x_icon", "length": 2.4)" + fields + "}";
}

TEST_F(SkinArtTest, ABrokenEntryIsLeftOutWithOneLineAndTheOthersStay) {
    struct Case {
        const char* name;
        std::string entry;
        const char* says;
    };
    // The broken entry is at index 1, counted from 0, and the message uses that index only when no
    // id could be read. A problem inside a list names its element too, as in tail[0].
    const std::vector<Case> cases = {
        {"NotAnObject", "42", "entry 1 skipped: not an object"},
        {"NoId", R"({"body": {}})", "entry 1 skipped: no id"},
        {"NoBody", R"({"id": "b", "jaw": {}})", "\"b\" skipped: no body"},
        {"SizeNotAPair", Entry("b", R"(, "tail": [{"sprite": "t", "size": [1], "offset": [0, 0]}])"),
         "\"b\" skipped: tail[0].size is not two numbers"},
        {"NegativeSize", Entry("b", R"(, "tail": [{"sprite": "t", "size": [1, -1], "offset": [0, 0]}])"),
         "\"b\" skipped: tail[0].size is not positive"},
        {"LengthAText",
         R"({"id": "b", "body": )" + std::string(kGoodPart) + R"(, "jaw": )" + kGoodPart +
             R"(, "icon": "i", "length": "long"})",
         "\"b\" skipped: length is not a positive number"},
        {"SameIdTwice", Entry("a", ""), "\"a\" skipped: a second entry of the same id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Good entries on both sides show that reading goes on after the broken one. In the case
        // of a repeated id, the first "a" is the one that stays.
        UseSkins(R"({"skins": [)" + Entry("a", "") + ", " + c.entry + ", " + Entry("shark", "") + "]}");
        EXPECT_EQ(SkinCatalogue::Ids(), (std::vector<std::string>{"a", "shark"}));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("[skins] ") + c.says);
        // Also empties `lines`, so the next case again counts from zero.
        Restore();
    }
}

TEST_F(SkinArtTest, WithoutAReadableCatalogueOnlyTheBuiltInSharkIsLeft) {
    for (const char* text : {"", "{\"skins\": 3}", "not json"}) {
        SCOPED_TRACE(text);
        UseSkins(text);
        EXPECT_TRUE(SkinCatalogue::Ids().empty());
        // Find still answers null for "shark": the built-in one is handed out by Fallback alone
        // and does not join the catalogue.
        EXPECT_EQ(SkinCatalogue::Find("shark"), nullptr);
        EXPECT_EQ(SkinCatalogue::Fallback().id, "shark");
        // The built-in shark is the one the atlas holds.
        const SkinArt& shark = SkinCatalogue::Fallback();
        for (const SkinPart* part : PartsOf(shark)) {
            ASSERT_TRUE(ActorAtlas::Instance().HasUnits(part->sprite)) << part->sprite;
            // One unit of the model is 100 pixels, so a part 0.5 wide needs a sprite 50 pixels
            // wide, give or take one.
            EXPECT_NEAR(ActorAtlas::Instance().GetUnits(part->sprite).sizePixels.x, part->size.x * 100, 1.0f);
            EXPECT_NEAR(ActorAtlas::Instance().GetUnits(part->sprite).sizePixels.y, part->size.y * 100, 1.0f);
        }
        // The catalogue has been asked several times by now, so a single line means the failure is
        // reported once and not on each question.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front().rfind("[skins] ", 0), 0u) << lines.front();
        Restore();
    }
}

}  // namespace
}  // namespace shoal
