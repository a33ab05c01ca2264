// The doctor's walk between way points, chosen by his target, and his squeaks at random moments.
#pragma once

#include "interaction/codes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"

class liikumine : public eh::Behaviour {
  public:
    // Taken from the doctor's own object at start, not from the scene data.
    eh::Ref<eh::NavAgent> myagent;
    eh::Ref<eh::SceneObject> pohimangija;
    eh::Ref<eh::SceneObject> Valisuks;
    eh::Ref<eh::SceneObject> kelder;
    eh::Ref<eh::SceneObject> axe;
    eh::Ref<eh::SceneObject> voti1;
    eh::Ref<eh::SceneObject> voti;
    eh::Ref<eh::SceneObject> arstikabinet;
    eh::Ref<eh::AudioSource> squeak;
    eh::Ref<eh::AudioSource> squeak1;
    eh::Ref<eh::AudioSource> squeak2;
    // The last squeak draw, 1 to 29 (interaction/codes.h names the three that squeak).
    int kasqueak = kJustSqueaked;
    eh::Ref<eh::SceneObject> pogenemisuks;

    // The doctor's target, one of the codes of interaction/codes.h.
    static inline int kuhuliigub = kWaitsAtHidingPlace;

    void onStart() override;
    void onFrame() override;

  private:
    void squeaks();
    void squeaked(eh::AudioSource& sound);
    eh::Sequence squeaki();
    eh::Sequence jahs();
    // The squeak timer that runs now, if any: there is never more than one.
    eh::SequenceHandle squeakTimer_;

    // One of his way points, the cellar to the outer door.
    int drawTarget() { return randomRange(kToCellar, kToOuterDoor + 1); }
    bool arrivedAt(const eh::SceneObject& point) const;
    void walkToItem(int target, const eh::Ref<eh::SceneObject>& item);
    void chase();
    void walkToCellar();
    void walkToWayPoint(int target, const eh::Ref<eh::SceneObject>& point, bool onlyOnceUnlocked);
};
