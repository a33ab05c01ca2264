// Gathers the scene's walk-mesh geometry for baking.
#pragma once

#include "platform/nav/navigation.h"

namespace eh {

class Scene;

// The world-space triangles of every solid collider on or below an active WalkMeshGeometry object. Colliders
// that belong to a Rigidbody move, so they are left out; capsules and spheres count as their bounding boxes.
WalkMeshInput walkMeshInput(const Scene& scene);

}  // namespace eh
