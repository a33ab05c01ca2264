// --check-scenes: every scene file against the scripts' declarations, and the house with its physics and
// walk mesh.
#pragma once

#include <string>
#include <vector>

// Every problem found, each in one line; none when the scenes are sound.
[[nodiscard]] std::vector<std::string> checkScenes();
