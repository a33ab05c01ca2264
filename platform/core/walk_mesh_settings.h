// How a scene's walk mesh is baked: the size of the one who walks it.
#pragma once

#include "platform/core/outcome.h"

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

// The bake counts the agent in whole cells, in Recast's integers: the erosion by the radius keeps twice the
// radius in a byte, and heights are counted in 13 bits, with room above the agent.
constexpr float kMinWalkMeshCell = 0.001f;
constexpr float kMaxWalkMeshCell = 10.0f;
constexpr float kMaxAgentRadiusCells = 100.0f;
constexpr float kMaxAgentHeightCells = 1000.0f;

// Whether the bake can take the settings; when not, `setting` names the one at fault and the outcome says
// what it has to be.
Outcome checkWalkMesh(const WalkMeshSettings& settings, const char*& setting);

}  // namespace eh
