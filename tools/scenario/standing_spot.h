// Where a player-sized capsule can stand: on a floor, touching nothing solid. Used by scenarios and the
// house check.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace eh {
class Collider;
class PhysicsWorld;
class SceneObject;
}  // namespace eh

struct Capsule {
    float radius = 0.3f;
    float height = 1.9f;
};

// A box collider's box in the world: its middle, its rotation and its half sizes (other colliders: a point).
struct VolumeBox {
    eh::Vec3 middle;
    eh::Quat rotation;
    eh::Vec3 half;
};
VolumeBox boxOf(const eh::Collider& volume);

// The capsule of `who` (its CapsuleCollider, scaled), or a player-sized one.
Capsule capsuleOf(const eh::SceneObject& who);
// The capsule's centre standing on the floor below `point` (within `drop` units), if it touches nothing solid
// there but colliders of `who`.
std::optional<eh::Vec3> standingAt(const eh::PhysicsWorld& physics, eh::Vec3 point, Capsule capsule,
                                   const eh::SceneObject* who, float drop = 3.0f);
// The free standing spot nearest the middle of a trigger volume: inside a box the capsule's centre, inside a
// sphere the line through its middle.
std::optional<eh::Vec3> standingIn(const eh::PhysicsWorld& physics, const eh::Collider& volume,
                                   Capsule capsule, const eh::SceneObject* who);
