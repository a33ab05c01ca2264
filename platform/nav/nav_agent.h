// An agent's legs: walks its object along the walk mesh towards a destination. The object's origin is at
// its feet.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eh {

class Navigation;

class NavAgent : public Component {
  public:
    NavAgent() = default;
    NavAgent(const NavAgent&) = delete;
    NavAgent& operator=(const NavAgent&) = delete;
    // Leaves its navigation, so that a scene may be dropped before or after it.
    ~NavAgent() override;

    // Setting the same point again every frame is cheap: the path is planned again only when it moves.
    void setDestination(Vec3 point);
    std::optional<Vec3> destination() const { return destination_; }
    float speed() const { return speed_ < 0.0f ? startSpeed : speed_; }
    void setSpeed(float units_per_second);
    // A stopped agent stands still and keeps its destination; run() lets it walk on.
    void stop();
    void run();
    bool isStopped() const { return stopped_; }
    // Straight-line distance to the destination (0 without one).
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }

    // Scene data.
    float radius = 0.3f;
    float height = 1.8f;
    float acceleration = 20.0f;
    // Within this distance of its destination the agent stops walking.
    float arrivalDistance = 0.1f;
    // Degrees per second it turns to face where it walks.
    float turnSpeed = 360.0f;
    float startSpeed = 1.4f;

  private:
    friend class Navigation;
    Navigation* navigation_ = nullptr;
    std::optional<Vec3> destination_;
    bool destination_changed_ = false;
    float speed_ = -1.0f;  // startSpeed until set
    bool stopped_ = false;
    Vec3 velocity_{0.0f};
    bool arrived_ = false;
    int crowd_index_ = -1;  // -1 while it is not on the walk mesh
    Vec3 last_position_{0.0f};
};

}  // namespace eh
