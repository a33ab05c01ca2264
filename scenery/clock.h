// A wall clock: three hands turned from the device's local time, or from a set time, one clock second at a
// time.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "scenery/scenery_scripts.h"

class Clock : public eh::Behaviour {
  public:
    int minutes = 0;
    int hour = 0;
    int seconds = 0;
    bool realTime = true;
    eh::Ref<eh::SceneObject> pointerSeconds;
    eh::Ref<eh::SceneObject> pointerMinutes;
    eh::Ref<eh::SceneObject> pointerHours;
    float clockSpeed = 1.0f;

    void onStart() override;
    void onFrame() override;

  private:
    friend void registerSceneryScripts(eh::Registry&);
    float msecs = 0.0f;
};
