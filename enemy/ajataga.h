// The doctor's detection: he chases a player in the open, waits in front of a hiding place he saw the
// player enter until the player comes out, and walks fast while chasing.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/text_label.h"

class ajataga : public eh::Behaviour {
  public:
    eh::Ref<eh::SceneObject> doktor;
    eh::Ref<eh::SceneObject> pohimangija;
    eh::Ref<eh::Animator> doktorianim;
    // Where he heads when he has seen the player go under table 1.
    eh::Ref<eh::SceneObject> navmeshagent1;
    // He has seen the player hide and waits for him to come out.
    bool ootabetvaljatuleks = false;
    // The player's thought, shown while the doctor waits.
    eh::Ref<eh::TextLabel> kuhuliigub;
    eh::Ref<eh::NavAgent> doktoriagent;

    void onTriggerEnter(eh::Collider& other) override;
    void onFrame() override;

  private:
    void justpeitistoene();
    void freeze();
};
