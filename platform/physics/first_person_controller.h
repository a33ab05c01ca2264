// Turns a movement vector and look deltas into the player's walking and looking: the body walks (only while
// it is dynamic), the object turns for yaw and the camera child tilts for pitch.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eh {

class SceneObject;

class FirstPersonController : public Component {
  public:
    // x to the right, y forward, each in [-1, 1]; kept until changed.
    void setMove(Vec2 move) { move_ = move; }
    Vec2 move() const { return move_; }
    // Degrees to turn right and to tilt down, applied in the next frame.
    void look(float yaw_degrees, float pitch_degrees);
    // Applies walking and looking for this frame.
    void apply();

    Ref<SceneObject> camera;
    float walkSpeed = 1.6f;
    float maxPitch = 80.0f;

  private:
    Vec2 move_{0.0f};
    float yaw_delta_ = 0.0f;
    float pitch_delta_ = 0.0f;
};

}  // namespace eh
