// Shapes that take part in physics: solid ones block and touch, triggers report what overlaps them.
// Sizes are in the object's own units and grow with its world scale.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eh {

class PhysicsWorld;
class SceneObject;

class Collider : public Component {
  public:
    bool isTrigger() const { return trigger; }
    void setTrigger(bool on);

    std::vector<float> center{0.0f, 0.0f, 0.0f};
    bool trigger = false;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    std::vector<float> size{1.0f, 1.0f, 1.0f};
};

// Upright along the object's y axis; `height` includes the two half spheres.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
};

// `points` are x y z triples. With `triangles` (index triples) and no body it is static geometry as it
// stands; on a body, or without triangles, it is the points' convex hull.
class MeshCollider : public Collider {
  public:
    std::vector<float> points;
    std::vector<float> triangles;
};

// What a contact report tells: the other collider and its object.
struct Collision {
    Collider& collider;
    SceneObject& object;
};

}  // namespace eh
