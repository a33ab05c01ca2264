// A loaded scene: the objects it owns, its roots and its settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/walk_mesh_settings.h"

namespace eh {

class Engine;

// Told when an object's activity in the hierarchy changes and when a component joins the scene.
class SceneListener {
  public:
    virtual void activityChanged(SceneObject& object, bool active) = 0;
    virtual void componentAdded(Component& component) = 0;

  protected:
    ~SceneListener() = default;
};

class Scene {
  public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // An object by its path from a root, names joined by '/'.
    SceneObject* find(std::string_view path) const;
    // The first object of that name, depth first.
    SceneObject* findByName(std::string_view name) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    float ambientLight() const { return ambient_light_; }
    void setAmbientLight(float intensity) { ambient_light_ = intensity; }

    // Set when the scene asks for a walk mesh to be baked at load.
    const std::optional<WalkMeshSettings>& walkMesh() const { return walk_mesh_; }
    void setWalkMesh(WalkMeshSettings settings) { walk_mesh_ = settings; }

    Engine* engine() const { return engine_; }
    void attachEngine(Engine* engine) { engine_ = engine; }
    void setListener(SceneListener* listener) { listener_ = listener; }

  private:
    friend class SceneObject;
    void hierarchyActivityChanged(SceneObject& object, bool active);
    void componentAdded(Component& component);

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    float ambient_light_ = 1.0f;
    std::optional<WalkMeshSettings> walk_mesh_;
    Engine* engine_ = nullptr;
    SceneListener* listener_ = nullptr;
};

}  // namespace eh
