/*
 * Keeps what an agent has been told (destination, speed, stop) and notifies its navigation, if it
 * has one, after a change. Navigation reads these fields and does the walking. Orders given before
 * that are kept and take effect once the agent is placed.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/nav/navigation.h"

namespace eh {
namespace {

// A destination that moved less than this keeps the path already planned.
constexpr float kReplanDistance = 0.01f;

}  // namespace

NavAgent::~NavAgent() {
    if (navigation_) navigation_->removeAgent(*this);
}

void NavAgent::setDestination(Vec3 point) {
    // Measured from the last accepted point, so small moves add up: two of 0.006 in a line make
    // 0.012 and plan again.
    if (destination_ && glm::distance(*destination_, point) <= kReplanDistance) return;
    destination_ = point;
    destination_changed_ = true;
    if (navigation_) navigation_->agentChanged(*this);
}

void NavAgent::setSpeed(float units_per_second) {
    // A negative speed would read as "not set" and bring startSpeed back.
    speed_ = std::max(units_per_second, 0.0f);
    if (navigation_) navigation_->agentChanged(*this);
}

void NavAgent::stop() {
    stopped_ = true;
    velocity_ = Vec3{0.0f};
    if (navigation_) navigation_->agentChanged(*this);
}

void NavAgent::run() {
    if (!stopped_) return;
    stopped_ = false;
    destination_changed_ = true;  // the stop dropped the crowd's target
    if (navigation_) navigation_->agentChanged(*this);
}

float NavAgent::remainingDistance() const {
    return destination_ ? glm::distance(object().position(), *destination_) : 0.0f;
}

}  // namespace eh
