/*
 * Tests a point against two latitude belts with separate longitude bands; latitude limits are
 * inclusive, while each longitude band excludes its upper end.
 */
#include "world/OpenOcean.h"

namespace shoal {

namespace {

bool In(float value, float from, float to) {
    return value >= from && value < to;
}

}  // namespace

bool IsOpenOcean(float lat, float lon) {
    if (lat >= -34 && lat <= 34 &&
        (In(lon, -179, -110) || In(lon, -29, -20) || In(lon, 181, 270) || In(lon, 331, 340))) {
        return true;
    }
    return lat >= -49 && lat <= -1 && (In(lon, 61, 110) || In(lon, 421, 470));
}

}  // namespace shoal
