#include "platform/core/scene.h"

namespace eh {
namespace {

SceneObject* findIn(const std::vector<SceneObject*>& list, std::string_view name) {
    for (auto* o : list) {
        if (o->name() == name) return o;
        if (auto* found = findIn(o->children(), name)) return found;
    }
    return nullptr;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    object.attach(parent);
    return object;
}

// "Canvas/mangu" looks for Canvas among the roots, then for mangu among its children; an empty
// path gives null. Of siblings that share a name the last is found, as the loop runs on.
SceneObject* Scene::find(std::string_view path) const {
    const std::vector<SceneObject*>* level = &roots_;
    SceneObject* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        found = nullptr;
        for (auto* o : *level)
            if (o->name() == name) found = o;
        if (!found) return nullptr;
        level = &found->children();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

SceneObject* Scene::findByName(std::string_view name) const {
    return findIn(roots_, name);
}

void Scene::hierarchyActivityChanged(SceneObject& object, bool active) {
    if (listener_) listener_->activityChanged(object, active);
}

void Scene::componentAdded(Component& component) {
    if (listener_) listener_->componentAdded(component);
}

}  // namespace eh
