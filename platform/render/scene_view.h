// What the renderer reads from a scene before it touches OpenGL: the lamps near the eye and the shapes and
// materials of models. No GL here, so it can be checked without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/math.h"

namespace eh {

class Scene;
class SceneObject;

// Whether `object` hangs below `holder` in the scene graph: a model below the camera's object is held.
bool isBelow(const SceneObject& object, const SceneObject& holder);

struct PointLight {
    Vec3 position{0.0f};
    // Colour times intensity, flicker applied.
    Vec3 colour{0.0f};
    float range = 0.0f;
};

inline constexpr std::size_t kMaxLights = 8;

// The active lamps nearest to `eye`, nearest first, at most `max`.
std::vector<PointLight> nearestLights(const Scene& scene, Vec3 eye, double time,
                                      std::size_t max = kMaxLights);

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
