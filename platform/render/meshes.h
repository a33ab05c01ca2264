// The unit shapes every model is drawn from, each inside the cube from -0.5 to 0.5 so that an object's
// scale is its size. Built once in code.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/scene_view.h"

namespace eh {

struct MeshVertex {
    // x, y, z, and for a capsule which end the vertex belongs to (+1 top, -1 bottom) so the shader can
    // stretch the middle and keep the ends round; 0 elsewhere.
    float position[4];
    float normal[3];
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    // Triangles wound so that cross(b - a, c - a) points out of the shape.
    std::vector<std::uint16_t> indices;
};

// A box's faces and a plane are cut into `cells` quads along x, y and z, so that light worked out at the
// corners still falls off smoothly across a large wall; the round shapes ignore it.
Mesh unitMesh(Shape shape, std::array<int, 3> cells = {1, 1, 1});

}  // namespace eh
