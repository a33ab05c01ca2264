// What a back end of the navigation does on its platform's Recast and Detour: bakes the walk mesh, searches
// it and steps a crowd on it. It only translates: the rules of how agents walk are in navigation.cpp. Every
// point here is in the walk mesh's own space, around the bake plan's origin.
#pragma once

#include <cstdint>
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

// A point on the walk mesh and the polygon it lies in (Detour's polygon reference).
struct MeshHit {
    std::uint64_t poly = 0;
    Vec3 point{0.0f};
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

    // The nearest point of the walk mesh within `reach` (half sizes of a box) of `point`.
    std::optional<MeshHit> nearest(Vec3 point, Vec3 reach) const;
    // An avoided polygon is left out of every path until it is let back in.
    void setAvoided(std::uint64_t poly, bool avoided);
    // The corners of the path from one point of the walk mesh to another, both ends included; none when the
    // search cannot reach `to`'s polygon.
    std::optional<std::vector<Vec3>> path(const MeshHit& from, const MeshHit& to) const;
    // The walk mesh's triangles, wound either way.
    WalkMeshInput triangles() const;

    // Puts an agent at a point of the walk mesh; its index, or -1 when the crowd is full.
    int add(const MeshHit& at, const CrowdAgentParams& params);
    void remove(int index);
    void setParams(int index, const CrowdAgentParams& params);
    // Whether the crowd took the new target.
    [[nodiscard]] bool requestTarget(int index, const MeshHit& to);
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
