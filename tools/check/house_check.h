// Checks the house with its real physics and walk mesh: items lie on surfaces, hiding places hold the
// player, exits are free, everything a player or the doctor must reach can be reached, and no room shuts the
// player in.
#pragma once

#include <string>
#include <vector>

class Game;

// Loads the house into the game's engine; each problem names the item and its coordinates.
[[nodiscard]] std::vector<std::string> checkHouse(Game& game);
