// A top view of one level of the house as a PNG, for reviewing the layout: walls and furniture, doors with
// their swings, trigger volumes, way points, the spawn rows and the hiding places.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/outcome.h"

namespace eh {
class Scene;
}  // namespace eh

namespace plan {

// Draws level "ground" or "cellar" of the scene; the walk mesh, when given, as a light fill under the rest.
eh::Outcome drawFloorPlan(const eh::Scene& scene, const std::string& level, const std::filesystem::path& png,
                          const std::vector<std::array<eh::Vec3, 3>>* walk_mesh = nullptr);

}  // namespace plan
