// How a scene's walk mesh is baked: the size of the one who walks it.
#pragma once

namespace eh {

struct WalkMeshSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.35f;  // highest step, in units
    float agentSlope = 45.0f;  // steepest walkable slope, in degrees
    // Ten cells across the doctor's width and five to a step of the stairs: fine enough, and quick to bake.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
};

}  // namespace eh
