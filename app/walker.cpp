/*
 * Walks a first-person controller to a point by steering it frame by frame, much as a player
 * would. Navigation supplies a path of corners; the loop turns towards the current corner, sets
 * the forward speed and steps the engine, taking the next corner once it is close. The result is
 * empty on arrival, otherwise the reason the walk ended early.
 */
#include "app/walker.h"

#include <cmath>
#include <cstdio>

#include "app/standing_spot.h"
#include "platform/core/engine.h"
#include "platform/physics/first_person_controller.h"

namespace {

// Distances ignore height. This one applies to the path's last point, the tighter kCorner to the
// corners before it.
constexpr float kArrived = 0.3f;
constexpr float kCorner = 0.15f;

std::string pointText(eh::Vec3 p) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return buf;
}

float flatDistance(eh::Vec3 a, eh::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

std::string walkTo(eh::Engine& engine, eh::FirstPersonController& walker, eh::Vec3 target, double dt,
                   double time_limit) {
    eh::SceneObject& player = walker.object();
    Capsule capsule = capsuleOf(player);
    auto feet = [&] { return player.position() - eh::Vec3{0.0f, capsule.height / 2, 0.0f}; };
    auto path = engine.navigation().findPath(feet(), target);
    if (!path || path->empty())
        return "no walk-mesh path from " + pointText(feet()) + " to " + pointText(target);
    if (flatDistance(path->back(), target) > 0.5f)
        return pointText(target) + " cannot be reached: the walk mesh ends at " + pointText(path->back());

    // A catch or an ending may load another scene under the walk, and the walker with the old one.
    const eh::Scene* scene = &engine.scene();
    double until = engine.time() + time_limit;
    std::size_t next = 1;
    while (next < path->size() || flatDistance(feet(), path->back()) > kArrived) {
        if (engine.time() > until) {
            walker.setMove({0.0f, 0.0f});
            return "the walk to " + pointText(target) + " took more than " + std::to_string(int(time_limit)) +
                   " s; stuck at " + pointText(feet());
        }
        // A one-point path starts with next already past its end, so the index is held to the last
        // point.
        eh::Vec3 corner = (*path)[std::min(next, path->size() - 1)];
        float left = flatDistance(feet(), corner);
        if (next < path->size() && left < (next + 1 == path->size() ? kArrived : kCorner)) {
            ++next;
            continue;
        }
        float heading = glm::degrees(std::atan2(corner.x - feet().x, corner.z - feet().z));
        // remainder picks the shorter way round: heading 170 at yaw -170 differs by 340, which
        // becomes a turn of -20.
        walker.look(std::remainder(heading - eh::yawOf(player.rotation()), 360.0f), 0.0f);
        // Slow down for the last steps so as not to overshoot.
        walker.setMove({0.0f, std::min(1.0f, 0.3f + left)});
        engine.frame(dt);
        if (&engine.scene() != scene)
            return "the walk to " + pointText(target) + " ended when scene " + engine.scene().name() + " loaded";
    }
    // The extra frame runs with no movement input, so the caller does not get back a walker still
    // being driven.
    walker.setMove({0.0f, 0.0f});
    engine.frame(dt);
    return {};
}
