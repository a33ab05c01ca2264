// A collider's box in world space, for the house's checks and its floor plan.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "platform/core/math.h"

namespace eh {
class Collider;
}  // namespace eh

namespace plan {

// A collider's box in world space: centre, half sizes along its own axes, and its turn. Capsules and spheres
// count as their bounding boxes, meshes as the bounds of their points.
struct WorldBox {
    eh::Vec3 center{0.0f};
    eh::Vec3 half{0.0f};
    eh::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool contains(eh::Vec3 p, float margin = 0.0f) const;
    // Where the vertical line through (x, z) enters and leaves the box, bottom first.
    std::optional<std::pair<float, float>> spanAt(float x, float z) const;
    eh::Vec3 min() const;
    eh::Vec3 max() const;
    std::array<eh::Vec3, 8> corners() const;
};

WorldBox worldBox(const eh::Collider& collider);
// Whether the collider belongs to a body, on its own object or an ancestor's: it moves with physics.
bool onBody(const eh::Collider& collider);

}  // namespace plan
