// The game's fixed points around which the house is laid out, and its doors' swings, as the house's checks
// and its floor plan read them.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace plan {

struct SpawnRow {
    const char* item;
    int row;
    eh::Vec3 at;
};
// Where a hiding place holds the player and puts him out again, facing exit_yaw.
struct HidingPoints {
    const char* volume;
    eh::Vec3 held;
    eh::Vec3 exit;
    float exit_yaw;
};
struct Placement {
    const char* table;
    eh::Vec3 at;
};
// A hinged leaf: how far it opens, and which way (+1 about +y, -1 about -y).
struct Swing {
    const char* leaf;
    const char* hinge;
    float degrees;
    int sense;
};
const std::vector<SpawnRow>& spawnRows();
const std::vector<HidingPoints>& hidingPlaces();
// Where the doctor is put when he has seen the player hide under a table.
const std::vector<Placement>& doctorPlacements();
const std::vector<Swing>& swings();
// Way points of the doctor's walk and the markers of the catch and the ending.
const std::vector<const char*>& markerNames();

}  // namespace plan
