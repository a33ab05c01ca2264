// What a walk-mesh bake is asked to do, checked and in Recast's units: the same numbers for the desktop's
// Recast and the web's.
#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/walk_mesh_settings.h"
#include "platform/nav/navigation.h"

namespace eh {

struct BakePlan {
    // Recast works in floats: the mesh is built around this whole-numbered point near the input's middle.
    Vec3 origin{0.0f};
    Vec3 bmin{0.0f}, bmax{0.0f};  // around the origin, with room above the highest top
    float cs = 0, ch = 0, slope = 0;
    // In voxels, rounded as Recast's own demo does: height and radius up, climb down.
    int walkable_height = 0, walkable_climb = 0, walkable_radius = 0;
    int max_edge_len = 0;
    int width = 0, height = 0;  // the whole grid, in cells
};

// The plan, or nothing with the reason when the input or the settings cannot be baked.
std::optional<BakePlan> planBake(const WalkMeshInput& input, const WalkMeshSettings& s, std::string& problem);

}  // namespace eh
