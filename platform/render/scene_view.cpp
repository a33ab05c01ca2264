/*
 * Walks the scene's objects for usable lamps, multiplies each lamp's colour by its intensity and a
 * flicker factor, and keeps the closest ones. The flicker is computed afresh from the time and a
 * hash of the object's path, so nothing is stored between calls and different lamps need not dim
 * together. Separate lookups turn shape and material names into enum values, and a climb through
 * the parents tells what hangs below an object.
 */
#include "platform/render/scene_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/render/model.h"

namespace eh {

namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Going through unsigned char keeps bytes above 127 from being sign-extended, so a path hashes
// alike whether char is signed or not.
std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261U;
    for (unsigned char c : s) h = (h ^ c) * 16777619U;
    return h;
}

// A colour list may be short: {0.5} reads as 0.5, 1, 1 in nearestLights.
float part(const std::vector<float>& v, std::size_t i, float fallback) {
    return i < v.size() ? v[i] : fallback;
}

}  // namespace

bool isBelow(const SceneObject& object, const SceneObject& holder) {
    // Starts at the parent, so an object does not count as below itself.
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p == &holder) return true;
    return false;
}

std::vector<PointLight> nearestLights(const Scene& scene, Vec3 eye, double time, std::size_t max) {
    struct Found {
        PointLight light;
        float distance;
    };
    std::vector<Found> found;
    for (auto& object : scene.objects()) {
        auto* lamp = object->get<Light>();
        if (!lamp || lamp->range <= 0.0f || lamp->intensity <= 0.0f || !object->activeInHierarchy()) continue;
        float intensity = lamp->intensity;
        if (lamp->flicker) intensity *= flickerFactor(time, hashName(object->path()));
        Vec3 colour{part(lamp->colour, 0, 1.0f), part(lamp->colour, 1, 1.0f), part(lamp->colour, 2, 1.0f)};
        Vec3 at = object->position();
        found.push_back({{at, colour * intensity, lamp->range}, glm::distance(at, eye)});
    }
    // Lamps at equal distance keep scene order, so the cut at `max` does not swap them between
    // frames.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.distance < b.distance; });
    std::vector<PointLight> lights;
    for (std::size_t i = 0; i < found.size() && i < max; ++i) lights.push_back(found[i].light);
    return lights;
}

float flickerFactor(double time, std::uint32_t seed) {
    double t = std::max(time, 0.0);
    double phase = static_cast<double>(seed % 1024U) / 1024.0 * 6.283185307;
    // A slow uneven hum, then now and then a dip as if the wire were loose.
    double level = 0.9 + 0.06 * std::sin(t * 9.1 + phase) + 0.04 * std::sin(t * 23.7 + 2.0 * phase);
    // Twelve slots a second: a dip holds for a whole slot instead of being drawn anew each frame.
    auto slot = static_cast<std::uint32_t>(static_cast<std::uint64_t>(t * 12.0) & 0xffffffffU);
    std::uint32_t h = mix(slot ^ mix(seed));
    // The hum stays within 0.8 to 1, so the deepest dip gives 0.8 * 0.25 = 0.2, the lower clamp.
    if (h % 100U < 7U) level *= 0.25 + 0.4 * static_cast<double>((h >> 8) % 100U) / 100.0;
    return static_cast<float>(std::clamp(level, 0.2, 1.0));
}

Shape shapeNamed(std::string_view name) {
    if (name == "cylinder") return Shape::kCylinder;
    if (name == "sphere") return Shape::kSphere;
    if (name == "capsule") return Shape::kCapsule;
    if (name == "plane") return Shape::kPlane;
    return Shape::kBox;
}

Material materialNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Material>, 9> kNames{{
        {"plaster", Material::kPlaster},
        {"wallpaper", Material::kWallpaper},
        {"wood", Material::kWood},
        {"tiles", Material::kTiles},
        {"metal", Material::kMetal},
        {"cloth", Material::kCloth},
        {"paper", Material::kPaper},
        {"concrete", Material::kConcrete},
        {"glass", Material::kGlass},
    }};
    for (auto& [n, m] : kNames)
        if (n == name) return m;
    return Material::kPlaster;
}

}  // namespace eh
