// A piece of behaviour or data attached to a scene object.
#pragma once

namespace eh {

class SceneObject;

class Component {
  public:
    virtual ~Component() = default;
    SceneObject& object() const { return *object_; }

  private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
};

}  // namespace eh
