// Turns the doors and cabinet lids for the interaction controller while the player's object is hidden, as in
// the held-back start of a day, so that a door the doctor opens then turns as at any other time.
#pragma once

#include "interaction/puutetundlikkus.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class DoorTurner : public eh::Behaviour {
  public:
    eh::Ref<puutetundlikkus> controller;

    void onFrame() override;
};
