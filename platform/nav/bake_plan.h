// What a walk-mesh bake is asked to do, checked and in Recast's units: the same numbers for the desktop's
// Recast and the web's.
#pragma once

#include "platform/core/math.h"
#include "platform/core/outcome.h"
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
    // Built in tiles of about this many cells a side, side by side where there are threads: one thread takes
    // several hundred milliseconds over the house at the default cell size.
    int tile_cells = 64;
    float max_simplification_error = 1.3f;
    // Regions smaller than this many cells a side are dropped; those smaller than the merge size are merged.
    int min_region_size = 8, merge_region_size = 20;
    int max_verts_per_poly = 6;
    // The detail mesh samples every this many cells and keeps within this many cell heights.
    float detail_sample_cells = 6.0f, detail_sample_error = 1.0f;
};

// The plan into `plan`, which is left alone when the input or the settings cannot be baked.
Outcome planBake(const WalkMeshInput& input, const WalkMeshSettings& s, BakePlan& plan);

}  // namespace eh
