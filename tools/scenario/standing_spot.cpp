/*
 * Searches for places where a capsule can stand by casting a ray down to a floor and testing the
 * capsule there for overlaps. standingIn lays a grid over a volume, runs standingAt from the
 * volume's top at each grid point, nearest the middle first, and returns the first spot that also
 * counts as inside. Spots are centres of the capsule, not points on the floor.
 */
#include "tools/scenario/standing_spot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr float kClearance = 0.02f;

// Climbs the parents, so colliders on children of `who` count as its own. With a null `who`
// nothing does, and every overlap blocks.
bool belongsTo(const eh::Collider& c, const eh::SceneObject* who) {
    for (const eh::SceneObject* o = &c.object(); o && who; o = o->parent())
        if (o == who) return true;
    return false;
}

eh::Vec3 vec3Of(const std::vector<float>& v, eh::Vec3 fallback) {
    return v.size() == 3 ? eh::Vec3{v[0], v[1], v[2]} : fallback;
}

// A sphere, such as the reach around an item on the floor, counts a capsule standing at `centre` as in it
// once the line through the capsule's middle passes through the sphere.
bool reaches(eh::Vec3 centre, Capsule capsule, eh::Vec3 middle, float radius) {
    // Half the line between the centres of the capsule's end caps: 1.9 / 2 - 0.3 = 0.65. Kept at
    // zero or more, as clamp needs its lower bound not to exceed its upper.
    float half_line = std::max(capsule.height / 2 - capsule.radius, 0.0f);
    eh::Vec3 nearest{centre.x, std::clamp(middle.y, centre.y - half_line, centre.y + half_line), centre.z};
    return glm::length(nearest - middle) <= radius;
}

}  // namespace

Capsule capsuleOf(const eh::SceneObject& who) {
    auto* c = who.get<eh::CapsuleCollider>();
    if (!c) return {};
    // A mirrored object has a negative scale, which must not give a negative size.
    eh::Vec3 s = glm::abs(who.scale());
    return {c->radius * std::max(s.x, s.z), c->height * s.y};
}

std::optional<eh::Vec3> standingAt(const eh::PhysicsWorld& physics, eh::Vec3 point, Capsule capsule,
                                   const eh::SceneObject* who, float drop) {
    auto floor = physics.raycast(point, point - eh::Vec3{0.0f, drop, 0.0f});
    // Refuses ground steeper than about 45 degrees, where the normal's upward part falls below
    // 0.7.
    if (!floor || floor->normal.y < 0.7f) return std::nullopt;
    // The lift keeps the floor itself out of the overlap test: at height 1.9 the centre is 0.97
    // above the floor and the tested capsule reaches 0.96 down.
    eh::Vec3 centre = floor->point + eh::Vec3{0.0f, capsule.height / 2 + kClearance, 0.0f};
    // A hair wider than the capsule, so that touching a wall counts as not free.
    for (eh::Collider* c :
         physics.overlapCapsule(centre, capsule.radius + kClearance / 2, capsule.height + kClearance))
        if (!belongsTo(*c, who)) return std::nullopt;
    return centre;
}

VolumeBox boxOf(const eh::Collider& volume) {
    const eh::SceneObject& o = volume.object();
    eh::Vec3 half{0.0f};
    if (auto* box = dynamic_cast<const eh::BoxCollider*>(&volume))
        half = glm::abs(vec3Of(box->size, eh::Vec3{1.0f}) * o.scale()) * 0.5f;
    return {o.position() + o.rotation() * (o.scale() * vec3Of(volume.center, eh::Vec3{0.0f})), o.rotation(),
            half};
}

std::optional<eh::Vec3> standingIn(const eh::PhysicsWorld& physics, const eh::Collider& volume,
                                   Capsule capsule, const eh::SceneObject* who) {
    const eh::SceneObject& o = volume.object();
    auto [middle, rotation, half] = boxOf(volume);
    auto* sphere = dynamic_cast<const eh::SphereCollider*>(&volume);
    eh::Vec3 s = glm::abs(o.scale());
    float radius = sphere ? sphere->radius * std::max({s.x, s.y, s.z}) : 0.0f;
    // The grid then covers the square around the sphere; its corners are dropped later by
    // reaches().
    if (sphere) half = eh::Vec3{radius};
    // Candidates on a 5 cm grid over the box, nearest the middle first.
    std::vector<eh::Vec3> candidates;
    const float step = 0.05f;
    // The small allowance keeps the far edge in the grid despite rounding in the repeated
    // additions.
    for (float x = -half.x; x <= half.x + 1e-4f; x += step)
        for (float z = -half.z; z <= half.z + 1e-4f; z += step) candidates.push_back({x, 0.0f, z});
    // Stable, so equally distant candidates keep their grid order and the choice is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](eh::Vec3 a, eh::Vec3 b) { return a.x * a.x + a.z * a.z < b.x * b.x + b.z * b.z; });
    for (eh::Vec3 local : candidates) {
        eh::Vec3 top = middle + o.rotation() * eh::Vec3{local.x, half.y, local.z};
        // The ray passes through the whole height of an upright volume and a capsule's height
        // beyond, so a floor below a raised volume is found too.
        auto spot = standingAt(physics, top, capsule, who, 2.0f * half.y + capsule.height);
        if (!spot) continue;
        eh::Vec3 inside = glm::inverse(o.rotation()) * (*spot - middle);
        if (sphere ? reaches(*spot, capsule, middle, radius) : std::abs(inside.y) <= half.y) return spot;
    }
    return std::nullopt;
}
