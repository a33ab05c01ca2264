// A limb that follows another's tilt: the leader's rotation quaternion x, taken as degrees, tilts the
// follower about the world x axis the other way.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class script : public eh::Behaviour {
  public:
    eh::Ref<eh::SceneObject> jalg1;
    eh::Ref<eh::SceneObject> jalg2;

    void onFrame() override;
};
