// What the renderer reads from a scene before it touches OpenGL: the eye, the lamps near it and the
// shapes and materials of models. No GL here, so it can be checked without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eh {

class Camera;
class Scene;

// The eye's matrices. The world is left-handed (x right, y up, z forward), and so is OpenGL's clip space,
// so the view keeps handedness and +x of the eye lands on the right of the picture.
struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
};

inline constexpr float kNearPlane = 0.03f;
inline constexpr float kFarPlane = 120.0f;

View viewFrom(Vec3 eye, Quat rotation, float vertical_fov_degrees, float aspect);
// The first active camera in creation order, or nullptr.
const Camera* activeCamera(const Scene& scene);
// Whether any object carries a camera, active or not: such a scene shows its world text in 3D.
bool hasCamera(const Scene& scene);
std::optional<View> cameraView(const Scene& scene, float aspect);

struct PointLight {
    Vec3 position{0.0f};
    // Colour times intensity, flicker applied.
    Vec3 colour{0.0f};
    float range = 0.0f;
};

inline constexpr std::size_t kMaxLights = 8;

// The active lamps nearest to `eye`, nearest first, at most `max`.
std::vector<PointLight> nearestLights(const Scene& scene, Vec3 eye, double time, std::size_t max = kMaxLights);

// A flickering lamp's intensity factor at `time`: mostly near full, with short dips; the same for the same
// time and seed, and between 0.2 and 1.
float flickerFactor(double time, std::uint32_t seed);

enum class Shape { kBox, kCylinder, kSphere, kCapsule, kPlane };
inline constexpr int kShapeCount = 5;
// Unknown names draw as a box.
Shape shapeNamed(std::string_view name);

// Indices the fragment shader switches on; unknown names draw as plaster.
enum class Material { kPlaster, kWallpaper, kWood, kTiles, kMetal, kCloth, kPaper, kConcrete, kGlass };
Material materialNamed(std::string_view name);

}  // namespace eh
