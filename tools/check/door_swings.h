// Doors and cabinets that keep whoever uses them: a player standing in a door's or a cabinet's volume stays
// in it while the leaf turns and, having opened a door, can walk away from it into the room; with each door
// open a player holding the stick towards its doorway's middle from anywhere in front of it on either side
// gets through; cabinet 1, open, offers its hiding place to a player who walks at it from the room.
#pragma once

#include <string>
#include <vector>

namespace eh {
class Engine;
}  // namespace eh

// Checks the loaded house, with the player already past the held-back start and the doctor sent away. Each
// problem names the door or cabinet and the spot the player stood on.
std::vector<std::string> checkDoorSwings(eh::Engine& engine);
