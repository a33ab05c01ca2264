// The walk mesh of the loaded scene and the crowd of agents walking on it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/outcome.h"
#include "platform/core/walk_mesh_settings.h"

namespace eh {

class Crowd;
class NavAgent;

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

    // Bakes the walk mesh and puts every agent of the scene on it; fails, saying why, if no walk mesh could
    // be built.
    [[nodiscard]] Outcome bake(const WalkMeshInput& input, const WalkMeshSettings& settings);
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
    void place(NavAgent& agent);
    void unplace(NavAgent& agent);
    void halt(NavAgent& agent);
    void turn(NavAgent& agent, float dt);
    void dropWalkMesh();
    Vec3 toMesh(Vec3 world) const { return world - origin_; }
    Vec3 toWorld(Vec3 local) const { return local + origin_; }

    // Recast and Detour work in floats; the house sits hundreds of units from the world origin, so the walk
    // mesh is built around a whole-numbered origin near its middle and points are moved in and out.
    Vec3 origin_{0.0f};
    std::unique_ptr<Crowd> crowd_;  // none without a walk mesh
    std::vector<NavAgent*> agents_;
};

}  // namespace eh
