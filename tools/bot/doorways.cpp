#include "tools/bot/doorways.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "tools/scenario/path_follower.h"
#include "tools/scenario/standing_spot.h"

namespace {

// Each door's volume, its leaf, which stands in the doorway while the door is shut, and its hinge.
struct Door {
    const char* volume;
    const char* leaf;
    const char* hinge;
};
constexpr Door kDoors[] = {{"arstiuks", "uks1", "uks1keerleb"},
                           {"arstiuks2", "uks2", "uks2keerleb"},
                           {"arstiuks3", "uks3", "uks3keerleb"},
                           {"arstiuks4", "uks4", "uks4keerleb"},
                           {"arstiuks5", "uks5", "uks5keerleb"}};
// How far in front of the doorway the bot walks through from, and how far to the side away from the hinge:
// out of the leaf's swing. Doors 3 and 4 turn only 70 degrees, so their open leaf slants into the way.
constexpr float kInFront = 1.2f;
constexpr float kAside = 0.4f;
constexpr float kMiddleAside = 0.1f;
// A path within this of a doorway's centre goes through it.
constexpr float kThrough = 0.45f;

}  // namespace

std::vector<Doorway> doorwaysOf(const eh::Scene& scene, const eh::Navigation& navigation) {
    std::vector<Doorway> found;
    for (const Door& door : kDoors) {
        eh::SceneObject* volume = scene.findByName(door.volume);
        eh::SceneObject* leaf = scene.findByName(door.leaf);
        eh::SceneObject* hinge = scene.findByName(door.hinge);
        auto* collider = volume ? volume->get<eh::Collider>() : nullptr;
        if (!collider || !leaf || !hinge) continue;
        VolumeBox box = boxOf(*collider);
        // The way through runs along the volume's longer side.
        eh::Vec3 across = box.rotation * (box.half.x > box.half.z ? eh::Vec3{1, 0, 0} : eh::Vec3{0, 0, 1});
        eh::Vec3 centre{leaf->position().x, box.middle.y - box.half.y, leaf->position().z};
        eh::Vec3 aside = leaf->position() - hinge->position();
        aside.y = 0.0f;
        aside = glm::normalize(aside);
        auto a = navigation.nearestPoint(centre + across * kInFront + aside * kAside, 0.5f);
        auto b = navigation.nearestPoint(centre - across * kInFront + aside * kAside, 0.5f);
        auto middle = navigation.nearestPoint(centre + aside * kMiddleAside, 0.5f);
        if (a && b && middle) found.push_back({door.volume, door.leaf, centre, across, *middle, *a, *b});
    }
    return found;
}

std::optional<Crossing> firstCrossing(const std::vector<Doorway>& doorways,
                                      const std::vector<eh::Vec3>& path) {
    // The path in steps of 10 cm.
    std::vector<eh::Vec3> points;
    for (std::size_t i = 1; i < path.size(); ++i) {
        int steps = std::max(1, static_cast<int>(glm::distance(path[i - 1], path[i]) / 0.1f));
        for (int s = 0; s < steps; ++s)
            points.push_back(glm::mix(path[i - 1], path[i], static_cast<float>(s) / steps));
    }
    if (!path.empty()) points.push_back(path.back());
    auto side = [](const Doorway& d, eh::Vec3 p) { return glm::dot(p - d.centre, d.across); };
    // The first point in a doorway where the path comes from one side and goes on to the other.
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (const Doorway& d : doorways) {
            if (flatDistance(points[i], d.centre) > kThrough) continue;
            float came = side(d, points[i > 5 ? i - 6 : 0]);
            float goes = side(d, points[std::min(i + 6, points.size() - 1)]);
            if (came * goes >= 0.0f) continue;
            return came > 0.0f ? Crossing{d.sideA, d.middle, d.sideB, d.volume}
                               : Crossing{d.sideB, d.middle, d.sideA, d.volume};
        }
    }
    return std::nullopt;
}
