#include "tools/check/world_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace plan {

using eh::Vec3;

namespace {

Vec3 vec3(const std::vector<float>& v, Vec3 fallback) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : fallback;
}

}  // namespace

bool WorldBox::contains(Vec3 p, float margin) const {
    Vec3 local = glm::conjugate(rotation) * (p - center);
    for (int i = 0; i < 3; ++i)
        if (std::abs(local[i]) > half[i] + margin) return false;
    return true;
}

std::optional<std::pair<float, float>> WorldBox::spanAt(float x, float z) const {
    eh::Quat back = glm::conjugate(rotation);
    Vec3 a = back * (Vec3{x, 0.0f, z} - center);
    Vec3 d = back * Vec3{0.0f, 1.0f, 0.0f};
    float lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-6f) {
            if (std::abs(a[i]) > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
    }
    if (lo > hi) return std::nullopt;
    return std::pair{lo, hi};
}

std::array<Vec3, 8> WorldBox::corners() const {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[i] = center + rotation * Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                          i & 4 ? half.z : -half.z};
    return out;
}

Vec3 WorldBox::min() const {
    Vec3 m{std::numeric_limits<float>::infinity()};
    for (Vec3 c : corners()) m = glm::min(m, c);
    return m;
}

Vec3 WorldBox::max() const {
    Vec3 m{-std::numeric_limits<float>::infinity()};
    for (Vec3 c : corners()) m = glm::max(m, c);
    return m;
}

WorldBox worldBox(const eh::Collider& collider) {
    const eh::SceneObject& o = collider.object();
    Vec3 center = vec3(collider.center, Vec3{0.0f});
    Vec3 size{1.0f};
    if (auto* box = dynamic_cast<const eh::BoxCollider*>(&collider)) {
        size = vec3(box->size, Vec3{1.0f});
    } else if (auto* capsule = dynamic_cast<const eh::CapsuleCollider*>(&collider)) {
        float d = 2.0f * capsule->radius;
        size = {d, std::max(capsule->height, d), d};
    } else if (auto* sphere = dynamic_cast<const eh::SphereCollider*>(&collider)) {
        size = Vec3{2.0f * sphere->radius};
    } else if (auto* mesh = dynamic_cast<const eh::MeshCollider*>(&collider);
               mesh && mesh->points.size() >= 3) {
        Vec3 lo{std::numeric_limits<float>::infinity()}, hi = -lo;
        for (std::size_t i = 0; i + 2 < mesh->points.size(); i += 3) {
            Vec3 p{mesh->points[i], mesh->points[i + 1], mesh->points[i + 2]};
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        center += (lo + hi) * 0.5f;
        size = hi - lo;
    }
    return {o.position() + o.rotation() * (o.scale() * center), glm::abs(o.scale() * size) * 0.5f,
            o.rotation()};
}

bool onBody(const eh::Collider& collider) {
    for (const eh::SceneObject* o = &collider.object(); o; o = o->parent())
        if (o->get<eh::Rigidbody>()) return true;
    return false;
}

}  // namespace plan
