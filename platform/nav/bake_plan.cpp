#include "platform/nav/bake_plan.h"

#include <cmath>

namespace eh {
namespace {

// A bigger grid would take more memory and time than a bake at scene load can afford.
constexpr int kMaxGridCells = 1 << 24;
// Recast's spans keep their heights in 13 bits.
constexpr int kMaxSpanHeight = (1 << 13) - 1;

}  // namespace

Outcome planBake(const WalkMeshInput& input, const WalkMeshSettings& s, BakePlan& out) {
    const char* setting = nullptr;
    if (Outcome bakes = checkWalkMesh(s, setting); !bakes)
        return Outcome::failed(std::string("walk-mesh settings: ") + setting + ": " + bakes.why());
    const auto nv = static_cast<int>(input.vertices.size());
    if (input.triangles.size() < 3 || nv == 0) return Outcome::failed("no walk-mesh geometry in the scene");
    for (int i : input.triangles)
        if (i < 0 || i >= nv) return Outcome::failed("a walk-mesh triangle refers to a missing vertex");
    Vec3 lo = input.vertices[0], hi = lo;
    for (Vec3 v : input.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Outcome::failed("a walk-mesh vertex is not a finite number");
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    BakePlan plan;
    plan.origin = glm::round((lo + hi) * 0.5f);
    plan.cs = s.cellSize;
    plan.ch = s.cellHeight;
    plan.slope = s.agentSlope;
    plan.walkable_height = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    plan.walkable_climb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    plan.walkable_radius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    plan.max_edge_len = static_cast<int>(12.0f / s.cellSize);
    plan.bmin = lo - plan.origin;
    plan.bmax = hi - plan.origin;
    // Room above the highest top, so that a roof's upper side still has a cell to stand in.
    plan.bmax.y += s.agentHeight;
    // As rcCalcGridSize counts them.
    plan.width = static_cast<int>((plan.bmax.x - plan.bmin.x) / plan.cs + 0.5f);
    plan.height = static_cast<int>((plan.bmax.z - plan.bmin.z) / plan.cs + 0.5f);
    if (static_cast<double>(plan.width) * plan.height > kMaxGridCells)
        return Outcome::failed("the walk-mesh geometry covers too wide an area for the cell size");
    if ((plan.bmax.y - plan.bmin.y) / plan.ch >= static_cast<float>(kMaxSpanHeight))
        return Outcome::failed("the walk-mesh geometry is too tall for the cell height");
    out = plan;
    return Outcome::ok();
}

}  // namespace eh
