// Vectors, quaternions and the game's angle conventions: y up, yaw 0 faces +z, Euler angles in degrees
// composed as q = qy * qx * qz (about z first, then x, then y, all world axes).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

Quat quatFromEuler(Vec3 degrees);
// Euler angles of a rotation, each in [0, 360).
Vec3 eulerFromQuat(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// The yaw of a rotation's forward axis, in (-180, 180].
float yawOf(Quat q);
// Moves `from` towards `to` by at most `max_distance`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 to, float max_distance);

}  // namespace eh
