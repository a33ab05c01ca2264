#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace eh {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

SceneObject* SceneObject::child(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was != now) scene_->hierarchyActivityChanged(*this, now);
}

Vec3 SceneObject::scale() const {
    return parent_ ? parent_->scale() * local_scale_ : local_scale_;
}

Vec3 SceneObject::toWorld(Vec3 local) const {
    Vec3 p = local_position_ + local_rotation_ * (local_scale_ * local);
    return parent_ ? parent_->toWorld(p) : p;
}

Vec3 SceneObject::position() const { return parent_ ? parent_->toWorld(local_position_) : local_position_; }

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        local_position_ = world;
        return;
    }
    Vec3 s = parent_->scale();
    Vec3 rel = glm::inverse(parent_->rotation()) * (world - parent_->position());
    // A zero scale on an axis has no inverse; keep the point on that axis where it is.
    for (int i = 0; i < 3; ++i) local_position_[i] = s[i] != 0.0f ? rel[i] / s[i] : local_position_[i];
}

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_; }

void SceneObject::setRotation(Quat world) {
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void SceneObject::lookAt(Vec3 point) {
    Vec3 d = point - position();
    if (glm::length(d) == 0.0f) return;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    setRotation(angleAxis(yaw, kUp) * angleAxis(pitch, {1, 0, 0}));
}

void SceneObject::setParent(SceneObject* parent, bool keep_world_pose) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never under one's own descendant
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scl = scale();
    bool was = activeInHierarchy();
    detach();
    attach(parent);
    if (keep_world_pose) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent ? parent->scale() : Vec3{1.0f};
        for (int i = 0; i < 3; ++i) local_scale_[i] = ps[i] != 0.0f ? scl[i] / ps[i] : local_scale_[i];
    }
    bool now = activeInHierarchy();
    if (was != now) scene_->hierarchyActivityChanged(*this, now);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    scene_->componentAdded(*components_.back());
    return *components_.back();
}

void SceneObject::attach(SceneObject* parent) {
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
}

void SceneObject::detach() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

}  // namespace eh
