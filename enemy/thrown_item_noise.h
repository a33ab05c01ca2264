// The noise of a dropped item: when it lands on the floor within the drop's 2 s, its sound plays and the
// doctor is lured to it, unless he is chasing the player. The three items differ only in their drop code,
// the target they set and whether door 5 must be unlocked first.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

template <int DropCode, int Target, bool NeedsDoor5Unlocked>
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
using viskasmaha1 = ThrownItemNoise<1, 7, false>;
using viskasmaha = ThrownItemNoise<2, 6, true>;
using vaskasmaha2 = ThrownItemNoise<3, 8, true>;

extern template class ThrownItemNoise<1, 7, false>;
extern template class ThrownItemNoise<2, 6, true>;
extern template class ThrownItemNoise<3, 8, true>;
