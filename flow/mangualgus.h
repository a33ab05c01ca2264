// The house's held-back start: for its first 10 s the player and the on-screen controls are hidden.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

class mangualgus : public eh::Behaviour {
  public:
    eh::Ref<eh::SceneObject> pohimangija;
    eh::Ref<eh::Canvas> pohicanvas;

    void onLoad() override;
    void onStart() override;

  private:
    eh::Sequence asjadmangu();
    void asjadsisse();
};
