#include "platform/physics/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace eh {

void FirstPersonController::look(float yaw_degrees, float pitch_degrees) {
    yaw_delta_ += yaw_degrees;
    pitch_delta_ += pitch_degrees;
}

void FirstPersonController::apply() {
    SceneObject& player = object();
    Rigidbody* body = player.get<Rigidbody>();
    // A pinned (kinematic) player neither walks nor turns: hiding places and the catch set the pose.
    if (!body || body->isKinematic()) {
        yaw_delta_ = pitch_delta_ = 0.0f;
        return;
    }
    if (yaw_delta_ != 0.0f) player.setRotation(angleAxis(yaw_delta_, kUp) * player.rotation());
    // The camera only tilts: one a script turned (the hiding places do) looks where the body walks again.
    if (camera) {
        Quat local = camera->localRotation();
        if (pitch_delta_ != 0.0f || local.y != 0.0f || local.z != 0.0f) {
            float pitch = glm::degrees(std::asin(std::clamp(-(local * kForward).y, -1.0f, 1.0f)));
            camera->setLocalEulerAngles({std::clamp(pitch + pitch_delta_, -maxPitch, maxPitch), 0.0f, 0.0f});
        }
    }
    yaw_delta_ = pitch_delta_ = 0.0f;

    float yaw = glm::radians(yawOf(player.rotation()));
    Vec3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    Vec3 right{forward.z, 0.0f, -forward.x};
    Vec2 m = glm::length(move_) > 1.0f ? glm::normalize(move_) : move_;
    body->walk((right * m.x + forward * m.y) * walkSpeed);
}

}  // namespace eh
