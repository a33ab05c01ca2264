#include "tools/scenario/path_follower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/nav/navigation.h"

namespace {

constexpr float kArrived = 0.3f;
constexpr float kCorner = 0.15f;

}  // namespace

float flatDistance(eh::Vec3 a, eh::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::string pointText(eh::Vec3 p) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return buf;
}

eh::Outcome PathFollower::plan(const eh::Navigation& navigation, eh::Vec3 feet, eh::Vec3 target,
                               std::optional<PathFollower>& follower, const std::vector<eh::Vec3>& avoid) {
    auto path = navigation.findPath(feet, target, avoid);
    if (!path || path->empty())
        return eh::Outcome::failed("no walk-mesh path from " + pointText(feet) + " to " + pointText(target));
    if (flatDistance(path->back(), target) > 0.5f)
        return eh::Outcome::failed(pointText(target) + " cannot be reached: the walk mesh ends at " +
                                   pointText(path->back()));
    follower = PathFollower(std::move(*path));
    return eh::Outcome::ok();
}

std::optional<StickInput> PathFollower::steer(eh::Vec3 feet, float yaw) {
    for (;;) {
        // Past the last corner the index stays at the end. A walker that has drifted more than 0.3
        // away is steered back to the last point.
        if (next_ >= path_.size() && flatDistance(feet, path_.back()) <= kArrived) return std::nullopt;
        eh::Vec3 corner = path_[std::min(next_, path_.size() - 1)];
        float left = flatDistance(feet, corner);
        if (next_ < path_.size() && left < (next_ + 1 == path_.size() ? kArrived : kCorner)) {
            ++next_;
            continue;
        }
        // Yaw 0 looks along +z and 90 along +x. The remainder picks the shorter turn: heading 170
        // with yaw -170 gives -20, not 340.
        float heading = glm::degrees(std::atan2(corner.x - feet.x, corner.z - feet.z));
        // Slow down for the last steps so as not to overshoot.
        return StickInput{std::remainder(heading - yaw, 360.0f), std::min(1.0f, 0.3f + left)};
    }
}

float PathFollower::remaining(eh::Vec3 feet) const {
    float sum = 0.0f;
    eh::Vec3 from = feet;
    for (std::size_t i = std::min(next_, path_.size() - 1); i < path_.size(); ++i) {
        sum += flatDistance(from, path_[i]);
        from = path_[i];
    }
    return sum;
}
