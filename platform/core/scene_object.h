// A named node of the scene graph: active flag, transform, children and components.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eh {

class Scene;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    // Names from the root down, joined by '/'.
    std::string path() const;
    Scene& scene() const { return *scene_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::string_view name) const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Vec3 localPosition() const { return local_position_; }
    void setLocalPosition(Vec3 p) {
        local_position_ = p;
        touch();
    }
    Quat localRotation() const { return local_rotation_; }
    void setLocalRotation(Quat q) {
        local_rotation_ = glm::normalize(q);
        touch();
    }
    Vec3 localScale() const { return local_scale_; }
    void setLocalScale(Vec3 s) {
        local_scale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(local_rotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 scale() const;
    Vec3 forward() const { return rotation() * kForward; }
    // Changes whenever this object's world pose may have changed: its own transform or a parent's moved,
    // or it changed parents. Physics uses it to find what scripts moved.
    std::uint64_t worldVersion() const {
        return parent_ ? std::max(parent_->worldVersion(), version_) : version_;
    }

    // Turns the object about the line through `point` along `axis`, moving it with the turn. Many small turns
    // in a row end where one large turn would, also far from the origin.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns forward towards `point`, world up as up.
    void lookAt(Vec3 point);
    // Moves the object under `parent` (nullptr: the scene root), keeping its world pose unless told not to.
    void setParent(SceneObject* parent, bool keep_world_pose = true);

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getInChildren(bool include_inactive = false) const {
        if (!include_inactive && !activeInHierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getInChildren<T>(include_inactive)) return t;
        return nullptr;
    }
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    // The world pose in one walk up the parents, and the identity for a root's missing parent.
    Pose worldPose() const;
    Pose parentPose() const { return parent_ ? parent_->worldPose() : Pose{}; }
    void setWorld(const Pose& parent, Vec3 position, Quat rotation);

    friend class Scene;
    void attach(SceneObject* parent);
    void detach();

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    // What rounding the world position to floats left out of the last turn, added back in the next one. Any
    // other change of the transform drops it.
    Vec3 turn_rest_{0.0f};
    // Stamps from one counter for all objects, so the newest stamp on the chain of parents tells.
    void touch() {
        version_ = ++changes_;
        turn_rest_ = Vec3{0.0f};
    }
    static inline std::uint64_t changes_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace eh
