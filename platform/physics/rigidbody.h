// A body that physics moves (dynamic) or that follows its object's transform (kinematic). Colliders on its
// object, and on children without a body of their own, belong to it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eh {

class PhysicsWorld;

class Rigidbody : public Component {
  public:
    bool isKinematic() const { return kinematic; }
    void setKinematic(bool on);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Walks the body: every physics sub-step starts with its horizontal velocity at `horizontal` (y is
    // ignored; gravity keeps the vertical), so the walk is the same whatever the frame time. A walking body
    // slides along what it meets side-on instead of rubbing to a stop.
    void walk(Vec3 horizontal) {
        walk_ = horizontal;
        walking_ = true;
    }

    float mass = 1.0f;
    bool kinematic = false;
    // Keeps the body upright: physics never turns it (the player, the doctor).
    bool lockRotation = false;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    Vec3 velocity_{0.0f};
    Vec3 walk_{0.0f};
    bool walking_ = false;
};

}  // namespace eh
