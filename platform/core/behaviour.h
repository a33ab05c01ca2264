// A script component: the platform calls its notifications; it reaches the engine's services from here.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace eh {

class Engine;
class Collider;
struct Collision;

class Behaviour : public Component {
  public:
    // Creation, or the first activation of an object that was inactive at load.
    virtual void onLoad() {}
    // Once, before the first per-frame step.
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onContactBegin(Collision&) {}

  protected:
    Engine& engine() const;
    float deltaTime() const;
    SequenceHandle start(Sequence sequence);
    void stop(SequenceHandle handle);
    void loadScene(std::string_view name);
    // A uniform whole number in [lo, hi).
    int randomRange(int lo, int hi);

  private:
    friend class Engine;
    bool loaded_ = false;
    bool started_ = false;
};

}  // namespace eh
