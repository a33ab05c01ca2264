// The noise of a dropped item: when it lands on the floor within the drop's 2 s, its sound plays and the
// doctor is lured to it, unless he is chasing the player. The three items differ only in their drop code,
// the target they set and whether door 5 must be unlocked first.
#pragma once

#include "interaction/codes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

template <const float& DropCode, int Target, bool NeedsDoor5Unlocked>
class ThrownItemNoise : public eh::Behaviour {
  public:
    eh::Ref<eh::AudioSource> lol;
    // 1 for 0.5 s after a landing sound: bounces in that time are silent.
    int justviskasin = 0;

    void onStart() override;
    void onContactBegin(eh::Collision& contact) override;

  private:
    eh::Sequence jah();
};

// On the key voti, the key voti1 and the axe.
using viskasmaha1 = ThrownItemNoise<kDroppedEscapeKey, kToEscapeKey, false>;
using viskasmaha = ThrownItemNoise<kDroppedDoor5Key, kToDoor5Key, true>;
using vaskasmaha2 = ThrownItemNoise<kDroppedAxe, kToAxe, true>;

extern template class ThrownItemNoise<kDroppedEscapeKey, kToEscapeKey, false>;
extern template class ThrownItemNoise<kDroppedDoor5Key, kToDoor5Key, true>;
extern template class ThrownItemNoise<kDroppedAxe, kToAxe, true>;
