#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace eh {

// The new object is in no list yet: parent_ is null, but the scene's roots_ holds it only after
// attach has run.
SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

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
    // Under a hidden parent the flag changes but both answers are false, so nothing is reported
    // until the parent is shown.
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was != now) scene_->hierarchyActivityChanged(*this, now);
}

SceneObject::Pose SceneObject::worldPose() const {
    if (!parent_) return {local_position_, local_rotation_, local_scale_};
    Pose p = parent_->worldPose();
    // Scale first, then turn, then move: with an unturned parent at x = 10 and scale 2, a local x
    // of 1 lands at 12.
    return {p.position + p.rotation * (p.scale * local_position_), p.rotation * local_rotation_,
            p.scale * local_scale_};
}

void SceneObject::setWorld(const Pose& parent, Vec3 position, Quat rotation) {
    // Rotations stay unit length, so the conjugate is the inverse.
    Quat back = glm::conjugate(parent.rotation);
    // Undoes worldPose step by step in reverse: move, turn, then the division by scale below.
    Vec3 rel = back * (position - parent.position);
    // A zero scale on an axis has no inverse; keep the point on that axis where it is.
    for (int i = 0; i < 3; ++i)
        local_position_[i] = parent.scale[i] != 0.0f ? rel[i] / parent.scale[i] : local_position_[i];
    // Normalized each time, so rounding does not build up and the conjugate stays a true inverse.
    local_rotation_ = glm::normalize(back * rotation);
    touch();
}

Vec3 SceneObject::scale() const {
    return worldPose().scale;
}
Vec3 SceneObject::position() const {
    return worldPose().position;
}
Quat SceneObject::rotation() const {
    return worldPose().rotation;
}

void SceneObject::setPosition(Vec3 world) {
    Pose parent = parentPose();
    // Passes the present world rotation, which setWorld turns back into the same local one.
    setWorld(parent, world, parent.rotation * local_rotation_);
}

void SceneObject::setRotation(Quat world) {
    setLocalRotation(parent_ ? glm::conjugate(parent_->rotation()) * world : world);
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = angleAxis(degrees, axis);
    Pose parent = parentPose();
    Pose me = worldPose();
    // A door a thousand units from the origin moves less than a float step there in a short frame: worked
    // in doubles, with the rest the last turn's rounding dropped, it turns as far in many short frames as
    // in a few long ones.
    glm::dvec3 hinge(point);
    glm::dvec3 from = glm::dvec3(me.position) + glm::dvec3(turn_rest_);
    glm::dvec3 to = hinge + glm::dquat(turn) * (from - hinge);
    setWorld(parent, Vec3(to), turn * me.rotation);
    // Must follow setWorld, whose touch() zeroes the rest. It is the gap between the exact target
    // and the position the floats really give.
    turn_rest_ = Vec3(to - glm::dvec3(position()));
}

void SceneObject::lookAt(Vec3 point) {
    Vec3 d = point - position();
    // A point at the object's own position gives no direction, so the rotation stays.
    if (glm::length(d) == 0.0f) return;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Negated because a positive turn about x tips forward down: for d = (0, 1, 1) the pitch is
    // -45 degrees.
    float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    setRotation(angleAxis(yaw, kUp) * angleAxis(pitch, {1, 0, 0}));
}

void SceneObject::setParent(SceneObject* parent, bool keep_world_pose) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never under one's own descendant
    Pose me = worldPose();
    bool was = activeInHierarchy();
    detach();
    attach(parent);
    touch();
    if (keep_world_pose) {
        Pose p = parentPose();
        setWorld(p, me.position, me.rotation);
        for (int i = 0; i < 3; ++i)
            local_scale_[i] = p.scale[i] != 0.0f ? me.scale[i] / p.scale[i] : local_scale_[i];
    }
    bool now = activeInHierarchy();
    if (was != now) scene_->hierarchyActivityChanged(*this, now);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    // Set before the scene is told, because a listener may ask the component for its object at
    // once.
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
    // Drops only the link and keeps the order of the other siblings; attach puts the object at the
    // end of its new list.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

}  // namespace eh
