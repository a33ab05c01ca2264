// What must hold in every frame of any play, checked around each frame of a soak run: positions are numbers,
// nothing has fallen through the floors, a hiding player is never caught, and every escape adds exactly one
// to the stored count.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/outcome.h"

class ajataga1;
namespace eh {
class Engine;
class Scene;
class SceneObject;
class Store;
}  // namespace eh

class SoakChecks {
  public:
    SoakChecks(eh::Engine& engine, eh::Store& store);

    // After a scene load: finds the floors and the catch of the new scene.
    void sceneLoaded(const eh::Scene& scene);
    // Just before a frame.
    void before();
    // Just after it: whether everything held.
    eh::Outcome after();

    int escapes() const { return escapes_; }
    int catches() const { return catches_; }

  private:
    struct Floor {
        eh::Vec3 low, high;  // the world box of its collider
    };
    eh::Outcome positionsAreNumbers(bool every_object) const;
    eh::Outcome nothingBelowTheFloors() const;
    bool caught() const;

    eh::Engine& engine_;
    eh::Store& store_;
    std::vector<Floor> floors_;
    std::vector<eh::SceneObject*> movers_;
    const ajataga1* catcher_ = nullptr;
    int expected_count_ = 0;
    int escapes_ = 0;
    int catches_ = 0;
    bool hiding_before_ = false;
    bool caught_before_ = false;
    bool escaped_before_ = false;
};
