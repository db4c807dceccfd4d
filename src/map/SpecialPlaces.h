#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace shoal {

// A place on the map with a meaning: its cell holds only its own object, and arriving there opens
// a mission window. Kept in data/places.json so a place can move without a new build.
struct SpecialPlace {
    std::string name;     // "bermuda", "atlantis"
    int latitude = 0;     // the cell's corner, degrees
    int longitude = 0;    // in [-180, 180)
    std::string path;     // the object template
    std::string mission;  // the mission kind its window shows
    float radius = 60;    // of its trigger when the template brings none
};

namespace SpecialPlaces {

// Entries without a name, a template and whole-degree corner are left out with a line.
std::vector<SpecialPlace> Parse(std::string_view text);
// data/places.json, read once per run; missing or broken: one "[map]" line and no places.
const std::vector<SpecialPlace>& Builtin();
// The place at this cell corner (longitude compared brought into [-180, 180)), or nullptr.
const SpecialPlace* At(int latitude, int longitude);

}  // namespace SpecialPlaces
}  // namespace shoal
