// The player's interaction controller and the run state it shares with the rest of the game.
#pragma once

#include "platform/core/behaviour.h"

class puutetundlikkus : public eh::Behaviour {
public:
    // Door 5 has been unlocked with key voti1; carries over between the days of a run.
    static inline bool voti1ukslahti = false;
    // The sticks are still in place; carry over between the days of a run.
    static inline bool pulkpeal = false;
    static inline bool pulk1peal = false;
};
