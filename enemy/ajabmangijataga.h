// The doctor's sight: a player in the open who comes into view is chased.
#pragma once

#include "platform/core/behaviour.h"

class ajabmangijataga : public eh::Behaviour {
  public:
    void onTriggerEnter(eh::Collider& other) override;
};
