#pragma once

#include <string>
#include <vector>

namespace shoal {

// One mission of the catalogue; entry i of `missions` belongs to level index i.
struct MissionJson {
    std::string id;
    std::string icon;   // in the mission icon set; also compared with the fish names
    std::string title;  // may hold line breaks
    std::string expr;   // the goal, a condition text
    std::string ename;  // variable shown as progress; empty shows none
    int type = 0;       // fish name id the level marks (10..14), any other number marks none
    int evalue = 0;     // progress target
    bool end = false;   // the level ends by itself when done (else a finish button)

    // The title struck through line by line, each line followed by the check mark.
    std::string GetDone() const;
};

struct MissionsJson {
    std::string version;  // a decimal integer as text
    std::vector<MissionJson> missions;

    // `version` as a number; 0 when it is no decimal integer in the int range.
    int Version() const;
};

}  // namespace shoal
