#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace eh {
namespace {

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat quatFromEuler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 eulerFromQuat(Quat q) {
    // Rows of R = Ry * Rx * Rz, read back as in the usual z-x-y decomposition.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int row, int col) { return m[col][row]; };
    float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: only the sum of yaw and roll is defined; keep it all in yaw.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

float yawOf(Quat q) {
    Vec3 f = q * kForward;
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    return yaw <= -180.0f ? yaw + 360.0f : yaw;
}

Vec3 moveTowards(Vec3 from, Vec3 to, float max_distance) {
    Vec3 delta = to - from;
    float distance = glm::length(delta);
    if (distance <= max_distance || distance == 0.0f) return to;
    return from + delta / distance * max_distance;
}

}  // namespace eh
