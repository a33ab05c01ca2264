#include "tools/scenario/walkable_spot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/nav/navigation.h"
#include "tools/scenario/standing_spot.h"

std::optional<eh::Vec3> walkableIn(const eh::Navigation& navigation, const eh::Collider& volume,
                                   const std::function<bool(eh::Vec3)>& allowed) {
    auto [middle, rotation, half] = boxOf(volume);
    // Candidates on a 10 cm grid over the box's floor, nearest the middle first.
    std::vector<eh::Vec2> candidates;
    const float step = 0.1f;
    for (float x = -half.x; x <= half.x + 1e-4f; x += step)
        for (float z = -half.z; z <= half.z + 1e-4f; z += step) candidates.push_back({x, z});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](eh::Vec2 a, eh::Vec2 b) { return glm::dot(a, a) < glm::dot(b, b); });
    for (eh::Vec2 c : candidates) {
        // Starts slightly above the box's bottom face.
        eh::Vec3 floor = middle + rotation * eh::Vec3{c.x, -half.y + 0.1f, c.y};
        auto on_mesh = navigation.nearestPoint(floor, 0.25f);
        if (!on_mesh) continue;
        eh::Vec3 inside = glm::inverse(rotation) * (*on_mesh - middle);
        // Snapping can move a point sideways out of the box, so it is tested again in the box's
        // own axes; its height is left unchecked.
        if (std::abs(inside.x) > half.x || std::abs(inside.z) > half.z) continue;
        // An empty `allowed` accepts every point.
        if (!allowed || allowed(*on_mesh)) return on_mesh;
    }
    return std::nullopt;
}
