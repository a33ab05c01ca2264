// The loaded scene's physics: Bullet bodies and colliders kept in step with the scene objects, fixed
// sub-steps, and the trigger and contact reports of each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace eh {

class Collider;
class Rigidbody;
class Scene;
class SceneObject;

struct PhysicsEvent {
    enum class Kind { Enter, Stay, Exit, Contact };
    Kind kind;
    Collider* self;
    Collider* other;
};

struct RayHit {
    Collider* collider;
    Vec3 point;
    Vec3 normal;
};

class PhysicsWorld {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    // A frame never runs more sub-steps than this; the frame time is clamped to a third of a second anyway.
    static constexpr int kMaxSubSteps = 20;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Puts every collider and body of the scene into the world; active objects only take part.
    void load(Scene& scene);
    void clear();
    // Runs the sub-steps due after dt more seconds. The reports, for both colliders of each pair and in the
    // order enter, stay, exit, contact within each sub-step, are in events() until the next call.
    void step(double dt);
    const std::vector<PhysicsEvent>& events() const { return events_; }

    // An object and everything below it left or rejoined the world.
    void activityChanged(SceneObject& root, bool active);

    // The first solid collider (and, when asked, trigger) along the segment.
    std::optional<RayHit> raycast(Vec3 from, Vec3 to, bool triggers = false) const;
    // The colliders that an upright capsule at `center` would overlap.
    std::vector<Collider*> overlapCapsule(Vec3 center, float radius, float height,
                                          bool triggers = false) const;
    // The body a collider belongs to: on its object or the nearest ancestor's.
    static Rigidbody* bodyOf(const Collider& collider);

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    void triggerChanged(Collider& collider);
    void kinematicChanged(Rigidbody& body);
    Vec3 velocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, Vec3 v);

    std::unique_ptr<Impl> impl_;
    std::vector<PhysicsEvent> events_;
};

}  // namespace eh
