// No room of the house shuts the player in: with every door shut, each room leads back to where the player
// starts through doors whose prompts offer to open them from the side the player stands on.
#pragma once

#include <string>
#include <vector>

namespace eh {
class Engine;
}  // namespace eh

// Checks the loaded house. It first steps past the player's held-back start, with the doctor sent away so
// that no door moves: the prompts answer only once the player's controller has started. Each problem names
// the room by a point in it and says which of its doors open only from the other side.
[[nodiscard]] std::vector<std::string> checkRoomExits(eh::Engine& engine);
