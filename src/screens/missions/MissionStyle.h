#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace shoal {

class Image;

// How the mission windows look, from data/mission_style.json: the mission icon set (an icon
// name of the catalogue to a UI sprite and its tint), the window colours, the goals of the map's
// special places, and the colours of the level strip. Read once per run; a missing or broken
// file keeps the defaults below with one log line.
struct MissionIcon {
    std::string sprite = "icon_fish";
    Color color{1, 1, 1, 1};
};

struct PlaceGoal {
    std::string title = "发现新的地方";
    std::string icon = "distance";
    int reward = 200;
};

struct MissionStyle {
    std::map<std::string, MissionIcon, std::less<>> icons;
    Color blue{0.106f, 0.455f, 0.722f, 1};
    Color yellow{1.0f, 0.631f, 0.0f, 1};
    std::map<std::string, PlaceGoal, std::less<>> places;
    PlaceGoal placeDefault;
    Color finished{1.0f, 0.631f, 0.0f, 1};
    Color current{1, 1, 1, 1};
    Color fresh{0.055f, 0.29f, 0.47f, 1};

    static const MissionStyle& Get();
    // Parses a style text; `where` names it in log lines. Fields that are missing keep defaults.
    static MissionStyle FromText(std::string_view text, std::string_view where);

    // The icon of that name; an unknown or empty name is the fish.
    const MissionIcon& Icon(std::string_view name) const;
    bool HasIcon(std::string_view name) const { return icons.find(name) != icons.end(); }
    const PlaceGoal& Place(std::string_view kind) const;
};

// Shows the icon on `image` (sprite and tint); nothing when there is no image.
void ShowMissionIcon(Image* image, std::string_view name);

}  // namespace shoal
