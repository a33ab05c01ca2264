#include "platform/core/camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>

#include "platform/core/scene.h"

namespace eh {

View viewFrom(Vec3 eye, Quat rotation, float vertical_fov_degrees, float aspect) {
    View v;
    v.eye = eye;
    v.forward = rotation * kForward;
    // The inverse of the camera's pose: eye space has the camera's right, up and forward as x, y and z.
    glm::mat4 pose = glm::mat4_cast(glm::normalize(rotation));
    pose[3] = glm::vec4(eye, 1.0f);
    v.view = glm::inverse(pose);
    float fov = glm::radians(std::clamp(vertical_fov_degrees, 1.0f, 170.0f));
    aspect = aspect > 0.0f ? aspect : 1.0f;
    v.projection = glm::perspectiveLH_NO(fov, aspect, kNearPlane, kFarPlane);
    // A square view scaled to the shorter side, then moved so that the right and bottom edges stand where a
    // 16:9 screen has them; the same as the world's projection on such a screen.
    float across = std::min(1.0f, 1.0f / aspect);  // shorter side over width
    float up = std::min(1.0f, aspect);             // shorter side over height
    glm::mat4 fit(1.0f);
    fit[0][0] = across;
    fit[1][1] = up;
    fit[3][0] = 1.0f - kHeldAspect * across;
    fit[3][1] = up - 1.0f;
    v.held_projection = fit * glm::perspectiveLH_NO(fov, 1.0f, kNearPlane, kFarPlane);
    return v;
}

const Camera* activeCamera(const Scene& scene) {
    for (auto& object : scene.objects())
        if (auto* camera = object->get<Camera>(); camera && object->activeInHierarchy()) return camera;
    return nullptr;
}

bool hasCamera(const Scene& scene) {
    return std::any_of(scene.objects().begin(), scene.objects().end(),
                       [](auto& object) { return object->template get<Camera>() != nullptr; });
}

std::optional<View> cameraView(const Scene& scene, float aspect) {
    const Camera* camera = activeCamera(scene);
    if (!camera) return std::nullopt;
    const SceneObject& o = camera->object();
    return viewFrom(o.position(), o.rotation(), camera->fieldOfView, aspect);
}

}  // namespace eh
