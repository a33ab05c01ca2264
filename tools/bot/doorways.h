// The house's doorways as the bot walks through them: straight across, from a point in front of the doorway
// on one side to a point in front of it on the other, clear of the leaf's swing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eh {
class Navigation;
class Scene;
}  // namespace eh

struct Doorway {
    std::string volume;
    std::string leaf;
    eh::Vec3 centre;        // on the floor, where the leaf stands while shut
    eh::Vec3 across;        // the way through, a unit vector from side B to side A
    eh::Vec3 middle;        // where to pass: off the middle, away from the hinge
    eh::Vec3 sideA, sideB;  // in front of it on the walk mesh, away from the hinge
};

// Through a doorway: to `before`, then `middle`, then `after`.
struct Crossing {
    eh::Vec3 before, middle, after;
    std::string volume;
};

std::vector<Doorway> doorwaysOf(const eh::Scene& scene, const eh::Navigation& navigation);
// The first doorway that the path goes through, entered from the side nearer where the path comes from.
std::optional<Crossing> firstCrossing(const std::vector<Doorway>& doorways,
                                      const std::vector<eh::Vec3>& path);
