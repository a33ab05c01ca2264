// How each door and lid of the house opens: it turns about its hinge at kDoorTurnSpeed for its turn time, so
// that how far it swings is the two multiplied. The scripts time the turns by this table and the floor plan
// draws the swings from it.
#pragma once

inline constexpr float kDoorTurnSpeed = 50.0f;  // degrees a second

struct DoorTurn {
    const char* leaf;
    const char* hinge;
    float seconds;
    int opens;  // +1 about +y, -1 about -y

    constexpr float degrees() const { return kDoorTurnSpeed * seconds; }
};

inline constexpr DoorTurn kUks1Turn{"uks1", "uks1keerleb", 1.8f, -1};
inline constexpr DoorTurn kUks2Turn{"uks2", "uks2keerleb", 1.8f, -1};
inline constexpr DoorTurn kUks3Turn{"uks3", "uks3keerleb", 1.4f, 1};
inline constexpr DoorTurn kUks4Turn{"uks4", "uks4keerleb", 1.4f, 1};
inline constexpr DoorTurn kUks5Turn{"uks5", "uks5keerleb", 2.0f, -1};
inline constexpr DoorTurn kArstikappTurn{"arstikapiuks", "arstikappkeerleb", 1.8f, 1};
inline constexpr DoorTurn kArstikapp2Turn{"arstikapp2", "arstikapp2keerleb", 1.8f, 1};
inline constexpr DoorTurn kFridgeTurn{"fridgeuks", "fridgekeerleb", 2.0f, -1};
inline constexpr DoorTurn kSeifTurn{"seifiuks", "seifiukskeerleb", 1.5f, -1};
inline constexpr DoorTurn kPogenemisuksTurn{"pogenemisuks", "pogenemisukskeerleb", 2.0f, 1};

inline constexpr DoorTurn kDoorTurns[] = {kUks1Turn, kUks2Turn,        kUks3Turn,       kUks4Turn,
                                          kUks5Turn, kArstikappTurn,   kArstikapp2Turn, kFridgeTurn,
                                          kSeifTurn, kPogenemisuksTurn};
