// Gathers the scene's walk-mesh geometry for baking.
#pragma once

#include <vector>

#include "platform/nav/navigation.h"

namespace eh {

class Scene;
class SceneObject;

// The world-space triangles of every solid collider on or below an active WalkMeshGeometry object, and on or
// below the objects in `also` as they stand (door leaves, to find the rooms they shut off). Colliders that
// belong to a Rigidbody move, so they are left out; capsules and spheres count as their bounding boxes.
WalkMeshInput walkMeshInput(const Scene& scene, const std::vector<const SceneObject*>& also = {});

}  // namespace eh
