#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shoal {

// What the data checks found: one "place: problem" line each, and what they may read.
struct DataCheck {
    // The configured catalogues (the player data directory's remote.json); none: not checked.
    std::filesystem::path remoteFile;
    std::vector<std::string> problems;

    void Add(std::string_view place, std::string_view problem);
};

// One check of the game's data: adds a line for every problem it finds.
struct DataCheckEntry {
    std::string_view name;
    void (*check)(DataCheck& check);
};

// Every check `shoal --check-data` runs, in order.
std::span<const DataCheckEntry> DataChecks();
// Runs them all; prints each problem on its own line and a last line with the count.
// Returns the number of problems.
size_t RunDataChecks(DataCheck& check, std::ostream& out);

// ---- The checks ----
// A mission catalogue's text: it parses, every goal parses and reads only what the game writes,
// icons are in the mission icon set, progress variables are the game's, every tenth level fights
// the boss. `place` names the text in the lines ("data/missions.json").
void CheckMissionCatalogue(std::string_view text, std::string_view place, DataCheck& check);
// An achievement catalogue's text: the seven kinds, "boss" second and "gold" third, ten rising ranks.
void CheckAchievementCatalogue(std::string_view text, std::string_view place, DataCheck& check);
void CheckBuiltInMissions(DataCheck& check);
void CheckConfiguredMissions(DataCheck& check);
void CheckBuiltInAchievements(DataCheck& check);
// The mission icon set and places (data/mission_style.json): every sprite is in the UI atlas.
void CheckMissionStyle(DataCheck& check);
// data/animations.json: every animation has frames, a frame time and sprites of "Atlas/Units".
void CheckAnimations(DataCheck& check);
// data/skins.json and data/creatures.json: every sprite they name is in the atlas they name.
void CheckModelArt(DataCheck& check);
// Every layout of data/ui builds without a complaint.
void CheckLayouts(DataCheck& check);
// The object templates the data names: a skin's "Prefab/fishes/<id>", a creature's
// "Prefab/<id>", the mission windows.
void CheckTemplates(DataCheck& check);

}  // namespace shoal
