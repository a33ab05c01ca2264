// A top view of one level of the house as a PNG, for reviewing the layout: walls and furniture, doors with
// their swings, trigger volumes, way points, the spawn rows and the hiding places.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace eh {
class Collider;
class Scene;
}  // namespace eh

namespace plan {

// A collider's box in world space: centre, half sizes along its own axes, and its turn. Capsules and spheres
// count as their bounding boxes, meshes as the bounds of their points.
struct WorldBox {
    eh::Vec3 center{0.0f};
    eh::Vec3 half{0.0f};
    eh::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool contains(eh::Vec3 p, float margin = 0.0f) const;
    // Where the vertical line through (x, z) enters and leaves the box, bottom first.
    std::optional<std::pair<float, float>> spanAt(float x, float z) const;
    eh::Vec3 min() const;
    eh::Vec3 max() const;
    std::array<eh::Vec3, 8> corners() const;
};

WorldBox worldBox(const eh::Collider& collider);
// Whether the collider belongs to a body, on its own object or an ancestor's: it moves with physics.
bool onBody(const eh::Collider& collider);

// The game's fixed points, around which the house is laid out.
struct SpawnRow {
    const char* item;
    int row;
    eh::Vec3 at;
};
struct HidingPlace {
    const char* volume;
    eh::Vec3 held;
    eh::Vec3 exit;
    float exit_yaw;
};
struct Placement {
    const char* table;
    eh::Vec3 at;
};
// A hinged leaf: how far it opens, and which way (+1 about +y, -1 about -y).
struct Swing {
    const char* leaf;
    const char* hinge;
    float degrees;
    int sense;
};
const std::vector<SpawnRow>& spawnRows();
const std::vector<HidingPlace>& hidingPlaces();
// Where the doctor is put when he has seen the player hide under a table.
const std::vector<Placement>& doctorPlacements();
const std::vector<Swing>& swings();
// Way points of the doctor's walk and the markers of the catch and the ending.
const std::vector<const char*>& markerNames();

// Draws level "ground" or "cellar" of the scene; the walk mesh, when given, as a light fill under the rest.
bool drawFloorPlan(const eh::Scene& scene, const std::string& level, const std::filesystem::path& png,
                   std::string* problem, const std::vector<std::array<eh::Vec3, 3>>* walk_mesh = nullptr);

}  // namespace plan
