// The doors the doctor opens: a closed door that comes into his door-sensing volume stops him while it
// turns open, then he walks on.
#pragma once

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/nav/nav_agent.h"

class colliderees : public eh::Behaviour {
  public:
    eh::Ref<eh::NavAgent> myagent;
    eh::Ref<eh::Animator> doktorioma;
    eh::Ref<eh::AudioSource> uks5aduio;
    eh::Ref<eh::AudioSource> uks4aduio;
    eh::Ref<eh::AudioSource> uks3audio;
    eh::Ref<eh::AudioSource> uks2aduio;
    eh::Ref<eh::AudioSource> uks1audio;

    void onTriggerEnter(eh::Collider& other) override;

  private:
    struct Door;
    static const Door kDoors[5];

    eh::Sequence ootabust1lahti();
    eh::Sequence ootabust2lahti();
    eh::Sequence ootabust3lahti();
    eh::Sequence ootabust4lahti();
    eh::Sequence ootabust5lahti();
    eh::Sequence doorOpened(float& lahti, bool& kinni, float seconds);
};
