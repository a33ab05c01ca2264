// The eye of a scene: the camera component, and the matrices of the first active one. The renderer draws
// through it, the widgets place world text by it and the sound listener follows it.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eh {

class Scene;

// The eye the renderer looks through and the sound listener hears from, with its vertical field of view in
// degrees.
class Camera : public Component {
  public:
    float fieldOfView = 70.0f;
};

// The eye's matrices. The world is left-handed (x right, y up, z forward), and so is OpenGL's clip space,
// so the view keeps handedness and +x of the eye lands on the right of the picture.
struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    // For what the camera holds: as on a 16:9 landscape screen, the hold points' screen, and kept as far from
    // the bottom right corner, in the screen's shorter side, on a screen of any shape. With the world's
    // projection a narrower screen would push the item out of the picture.
    glm::mat4 held_projection{1.0f};
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
};

inline constexpr float kNearPlane = 0.03f;
inline constexpr float kFarPlane = 120.0f;
inline constexpr float kHeldAspect = 16.0f / 9.0f;

View viewFrom(Vec3 eye, Quat rotation, float vertical_fov_degrees, float aspect);
// The first active camera in creation order, or nullptr.
const Camera* activeCamera(const Scene& scene);
// Whether any object carries a camera, active or not: such a scene shows its world text in 3D.
bool hasCamera(const Scene& scene);
std::optional<View> cameraView(const Scene& scene, float aspect);

}  // namespace eh
