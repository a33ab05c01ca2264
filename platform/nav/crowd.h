// What a back end of the navigation does on its platform's Recast and Detour: bakes the walk mesh, searches
// it and steps a crowd on it. It only translates: the rules of how agents walk are in navigation.cpp. Every
// point here is in the walk mesh's own space, around the bake plan's origin.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/outcome.h"
#include "platform/nav/bake_plan.h"
#include "platform/nav/navigation.h"

namespace eh {

// The crowd's and the searches' limits.
inline constexpr int kCrowdMaxAgents = 64;
inline constexpr float kCrowdMaxAgentRadius = 1.0f;
inline constexpr int kMaxQueryNodes = 4096;
inline constexpr int kMaxPathPolys = 1024;
// Detour's DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO.
inline constexpr int kCrowdUpdateFlags = 1 | 4 | 8 | 16;

struct CrowdAgentParams {
    float radius = 0, height = 0, acceleration = 0, max_speed = 0;
    float collision_query_range = 0, path_optimization_range = 0, separation_weight = 0;
    bool operator==(const CrowdAgentParams&) const = default;
};

// An agent as the crowd last stepped it.
struct CrowdAgentState {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Vec3 target{0.0f};  // where the crowd walks it, snapped onto the walk mesh
    bool walking_to_target = false;
};

class Crowd {
  public:
    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // The walk mesh of these triangles (vertices three floats each), its search and an empty crowd.
    [[nodiscard]] Outcome bake(const BakePlan& plan, const std::vector<float>& vertices,
                               const std::vector<int>& triangles);

    std::optional<Vec3> nearest(Vec3 point, Vec3 reach) const;
    // Straight segments from `from` to `to`, keeping off the polygons under the points of `avoid`.
    std::optional<std::vector<Vec3>> path(Vec3 from, Vec3 to, Vec3 reach,
                                          const std::vector<Vec3>& avoid) const;
    // The walk mesh's triangles, wound either way.
    WalkMeshInput triangles() const;

    // Puts an agent on the walk mesh nearest `at`; its index, or -1 when the mesh is not in reach or the
    // crowd is full.
    int add(Vec3 at, Vec3 reach, const CrowdAgentParams& params);
    void remove(int index);
    void setParams(int index, const CrowdAgentParams& params);
    // Whether the walk mesh within `reach` of `to` gave the agent a target.
    bool requestTarget(int index, Vec3 to, Vec3 reach);
    void resetTarget(int index);
    // Stops the agent where it stands, this very step.
    void halt(int index);
    void update(float dt);
    CrowdAgentState state(int index) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eh
