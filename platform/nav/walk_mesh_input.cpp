/*
 * Flattens the solid colliders of marked subtrees into one list of world-space vertices and one of
 * vertex indices, three to a triangle. walkMeshInput sends each root down through visit, which
 * hands an object's colliders to add; add sorts them by kind into box or mesh, and both write
 * through world and triangle. Those two read pose_, which visit sets for the current object and
 * the recursion overwrites, so an object's colliders must be added before its children are
 * visited.
 */
#include "platform/nav/walk_mesh_input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/nav/walk_mesh_geometry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace eh {
namespace {

// Corner i of a box has x, y and z at their maximum where bits 0, 1 and 2 of i are set. Each triangle is
// counter-clockwise seen from outside, so its normal by the right-hand rule points out of the box: that is
// what Recast takes for an upward, walkable top.
constexpr std::array<std::array<int, 3>, 12> kBoxTriangles{{
    {2, 6, 3},
    {3, 6, 7},  // +y
    {0, 1, 4},
    {1, 5, 4},  // -y
    {1, 3, 5},
    {3, 7, 5},  // +x
    {0, 4, 2},
    {2, 4, 6},  // -x
    {4, 5, 6},
    {5, 7, 6},  // +z
    {0, 2, 1},
    {1, 2, 3},  // -z
}};

// The fallback is taken whole, never per component: {2, 3} with a fallback of 1 gives (1, 1, 1).
// Numbers past the third are ignored.
Vec3 vec3(const std::vector<float>& v, Vec3 fallback) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : fallback;
}

class Gatherer {
  public:
    explicit Gatherer(WalkMeshInput& out) : out_(out) {}

    // Both flags are inherited: once true for an object they stay true for everything below it. An
    // inactive object ends the descent, so children that are active themselves are skipped with
    // it.
    void visit(const SceneObject& object, bool marked, bool in_body) {
        if (!object.activeSelf()) return;
        marked = marked || object.get<WalkMeshGeometry>();
        in_body = in_body || object.get<Rigidbody>();
        if (marked && !in_body) {
            pose_ = {object.position(), object.rotation(), object.scale()};
            for (auto& component : object.components())
                if (auto* collider = dynamic_cast<const Collider*>(component.get());
                    collider && !collider->trigger)
                    add(*collider);
        }
        for (auto* child : object.children()) visit(*child, marked, in_body);
    }

  private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    // Scale first, then rotation, then position: local (1, 0, 0) with scale 2, a quarter turn
    // about y and position (5, 0, 0) ends at (5, 0, -2).
    Vec3 world(Vec3 local) const { return pose_.position + pose_.rotation * (pose_.scale * local); }
    // A mirroring scale turns the winding inside out.
    bool mirrored() const { return pose_.scale.x * pose_.scale.y * pose_.scale.z < 0.0f; }

    void triangle(int a, int b, int c) {
        // One or three negative scale axes mirror; two amount to a half turn, so (-1, 1, -1) has a
        // positive product and keeps its order.
        if (mirrored()) std::swap(b, c);
        out_.triangles.insert(out_.triangles.end(), {a, b, c});
    }

    void box(Vec3 center, Vec3 size) {
        // Taken before the corners are pushed, so that the table's 0 to 7 land on this box's own
        // vertices: a second box starts at 8 and its corner 5 is vertex 13.
        int base = static_cast<int>(out_.vertices.size());
        Vec3 half = size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            out_.vertices.push_back(world(center + corner));
        }
        for (auto& t : kBoxTriangles) triangle(base + t[0], base + t[1], base + t[2]);
    }

    void mesh(const MeshCollider& m, Vec3 center) {
        size_t count = m.points.size() / 3;
        if (count == 0) return;
        // Without triangles the bounding box of the points stands in, measured in local axes so
        // that it still scales and turns with the object. Points (0, 0, 0) and (2, 1, 4) give
        // center (1, 0.5, 2) and size (2, 1, 4).
        if (m.triangles.size() < 3) {
            Vec3 lo{m.points[0], m.points[1], m.points[2]}, hi = lo;
            for (size_t i = 0; i < count; ++i) {
                Vec3 p{m.points[3 * i], m.points[3 * i + 1], m.points[3 * i + 2]};
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            box(center + (lo + hi) * 0.5f, hi - lo);
            return;
        }
        int base = static_cast<int>(out_.vertices.size());
        for (size_t i = 0; i < count; ++i)
            out_.vertices.push_back(
                world(center + Vec3{m.points[3 * i], m.points[3 * i + 1], m.points[3 * i + 2]}));
        // Indices come from scene data as numbers; a bad one drops its triangle rather than the bake.
        auto index = [&](float f, int& i) {
            // The range is tested before the cast, because converting a float that does not fit an
            // int is undefined. The negated form also turns away NaN, and the floor test turns
            // away fractions such as 2.5.
            if (!(f >= 0.0f && f < static_cast<float>(count)) || f != std::floor(f)) return false;
            i = static_cast<int>(f);
            return true;
        };
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            int a, b, c;
            if (index(m.triangles[t], a) && index(m.triangles[t + 1], b) && index(m.triangles[t + 2], c))
                triangle(base + a, base + b, base + c);
        }
    }

    void add(const Collider& collider) {
        Vec3 center = vec3(collider.center, Vec3{0.0f});
        if (auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
            box(center, vec3(b->size, Vec3{1.0f}));
        } else if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) {
            float d = 2.0f * c->radius;
            // A capsule of radius 0.5 and height 2 becomes a 1 by 2 by 1 box; a height below the
            // diameter is raised to it, as the two half spheres need that much.
            box(center, {d, std::max(c->height, d), d});
        } else if (auto* s = dynamic_cast<const SphereCollider*>(&collider)) {
            box(center, Vec3{2.0f * s->radius});
        } else if (auto* m = dynamic_cast<const MeshCollider*>(&collider)) {
            mesh(*m, center);
        }
    }

    WalkMeshInput& out_;
    Pose pose_{};
};

}  // namespace

WalkMeshInput walkMeshInput(const Scene& scene, const std::vector<const SceneObject*>& also) {
    WalkMeshInput input;
    Gatherer gatherer(input);
    for (auto* root : scene.roots()) gatherer.visit(*root, false, false);
    // Starting as marked, these need no WalkMeshGeometry. Their ancestors are not looked at, so
    // neither an inactive parent nor a Rigidbody above them keeps them out.
    for (auto* object : also) gatherer.visit(*object, true, false);
    return input;
}

}  // namespace eh
