// The walk mesh of the loaded scene and the crowd of agents walking on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/walk_mesh_settings.h"

namespace eh {

class NavAgent;
class Scene;

// Triangles in world space, three vertices each, wound counter-clockwise seen from above for floors.
struct WalkMeshInput {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

class Navigation {
  public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Bakes the walk mesh and puts every agent of the scene on it. Returns false, with a reason, if no walk
    // mesh could be built.
    bool bake(const WalkMeshInput& input, const WalkMeshSettings& settings, std::string* problem = nullptr);
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void clear();
    bool hasWalkMesh() const;

    // Moves every running agent by dt seconds and writes the positions back to their objects; an agent whose
    // object was moved by a script since the last step starts from there.
    void advance(float dt);

    // The walk-mesh path between two points (straight segments, both ends included), or nothing when either
    // point is off the mesh or they are not connected. It keeps off the piece of walk mesh under each point
    // of `avoid` (a doorway that will not open, say).
    std::optional<std::vector<Vec3>> findPath(Vec3 from, Vec3 to, const std::vector<Vec3>& avoid = {}) const;
    // The nearest point of the walk mesh within `reach` units, if any.
    std::optional<Vec3> nearestPoint(Vec3 point, float reach = 1.0f) const;
    // The walk mesh's triangles, for the floor plan.
    WalkMeshInput walkMeshTriangles() const;

  private:
    friend class NavAgent;
    // Hands an agent's new speed, destination, stop or run to its crowd agent at once.
    void agentChanged(NavAgent& agent);
    // Each back end's own, for the agent bookkeeping they share (navigation_agents.cpp): the agents, putting
    // one in the crowd when a walk mesh is baked, taking it out, and dropping the walk mesh.
    std::vector<NavAgent*>& agents();
    void placeAgent(NavAgent& agent);
    void unplaceAgent(NavAgent& agent);
    void dropWalkMesh();
    // Puts every agent on the walk mesh just baked.
    void placeAgents();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eh
