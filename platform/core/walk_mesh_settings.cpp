#include "platform/core/walk_mesh_settings.h"

#include "platform/core/value.h"

namespace eh {
namespace {

std::string text(float f) {
    return toText(Value{f});
}

}  // namespace

Outcome checkWalkMesh(const WalkMeshSettings& s, const char*& setting) {
    const std::string radius_cells = " (" + text(kMaxAgentRadiusCells) + " cells of cellSize)";
    const std::string height_cells = " (" + text(kMaxAgentHeightCells) + " cells of cellHeight)";
    struct Range {
        const char* setting;
        float value, lo, hi;
        std::string why;
    };
    const Range ranges[] = {
        {"cellSize", s.cellSize, kMinWalkMeshCell, kMaxWalkMeshCell, ""},
        {"cellHeight", s.cellHeight, kMinWalkMeshCell, kMaxWalkMeshCell, ""},
        {"agentRadius", s.agentRadius, 0.0f, kMaxAgentRadiusCells * s.cellSize, radius_cells},
        {"agentHeight", s.agentHeight, kMinWalkMeshCell, kMaxAgentHeightCells * s.cellHeight, height_cells},
        {"agentClimb", s.agentClimb, 0.0f, kMaxAgentHeightCells * s.cellHeight, height_cells},
        {"agentSlope", s.agentSlope, 0.0f, 89.9f, " degrees"},
    };
    for (const Range& r : ranges)
        // Written so that NaN fails it too.
        if (!(r.value >= r.lo && r.value <= r.hi))
            return setting = r.setting,
                   Outcome::failed("expected a number from " + text(r.lo) + " to " + text(r.hi) + r.why);
    return Outcome::ok();
}

}  // namespace eh
