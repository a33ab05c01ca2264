// The escape ending: the player is walked out through the escape door, the light goes, the tally follows.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class pogenemisanimatsioon : public eh::Behaviour {
  public:
    eh::Ref<eh::SceneObject> pohimangija;
    eh::Ref<eh::SceneObject> animalgab;
    eh::Ref<eh::SceneObject> lopeb;
    eh::Ref<eh::SceneObject> doktor;

    void onFrame() override;

  private:
    eh::Sequence jargnev();
    void pullTowardsEnd(float distance);
};
