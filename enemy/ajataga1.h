// The catch: a player who walks into the doctor's catch volume in the open is pinned there, hears the
// heartbeat and the hit as the light goes out, and the day ends.
#pragma once

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/camera.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"

class ajataga1 : public eh::Behaviour {
  public:
    eh::Ref<eh::SceneObject> pohimangija;
    eh::Ref<eh::Animator> doktorianim;
    eh::Ref<eh::NavAgent> doktoriagent;
    // The player has been caught; from then on the per-frame step pins the scene.
    bool surebkohe = false;
    // The pose the caught player takes.
    eh::Ref<eh::SceneObject> kuhuliigub;
    eh::Ref<eh::Canvas> liigub;
    eh::Ref<eh::Rigidbody> doktoribody;
    eh::Ref<eh::AudioSource> heartbeat;
    // The day of this catch has been counted.
    bool paevjuures = false;
    eh::Ref<eh::Rigidbody> playerbody;
    eh::Ref<eh::Camera> pohimangijacamera;
    eh::Ref<eh::AudioSource> hit;
    eh::Ref<eh::SceneObject> lolo;
    eh::Ref<eh::Canvas> tekstid;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(eh::Collider& other) override;

  private:
    void surnudss();
    eh::Sequence vaatab();
};
