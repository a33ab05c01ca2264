// Follows a walk-mesh path as a player holding the stick would: in each frame, how far to turn and how hard
// to push forward. The scenario's walk and the bots steer with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/outcome.h"

namespace eh {
class Navigation;
}

struct StickInput {
    float turn = 0.0f;  // degrees to the right
    float push = 0.0f;  // forward, 0 to 1
};

class PathFollower {
  public:
    // The path from `feet` to `target` into `follower`, or what keeps the walk from starting.
    static eh::Outcome plan(const eh::Navigation& navigation, eh::Vec3 feet, eh::Vec3 target,
                            std::optional<PathFollower>& follower, const std::vector<eh::Vec3>& avoid = {});

    // This frame's input for a walker standing at `feet` and facing `yaw`; nothing once it has arrived.
    std::optional<StickInput> steer(eh::Vec3 feet, float yaw);
    const std::vector<eh::Vec3>& path() const { return path_; }
    // Length of the path still ahead of `feet`, along its corners.
    float remaining(eh::Vec3 feet) const;

  private:
    explicit PathFollower(std::vector<eh::Vec3> path) : path_(std::move(path)) {}

    std::vector<eh::Vec3> path_;
    std::size_t next_ = 1;
};

// Distance on the floor plane.
float flatDistance(eh::Vec3 a, eh::Vec3 b);
std::string pointText(eh::Vec3 p);
