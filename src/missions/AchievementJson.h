#pragma once

#include <string>
#include <vector>

namespace shoal {

// One rank of an achievement ladder.
struct AchievementItem {
    int level = 0;  // as written in the data; not shown
    int target = 0;
    int reward = 0;  // coins
};

// One kind: "distance", "boss", "gold", "level", "energy", "fish" or "reward".
struct AchievementJson {
    std::string type;
    std::string title;
    std::string content;  // "{0}" stands for the current rank's target
    std::vector<AchievementItem> item;
};

// The kinds in display order; the in-play tip reads the second as "boss" and the third as "gold".
struct AchievementsJson {
    std::vector<AchievementJson> body;
};

}  // namespace shoal
