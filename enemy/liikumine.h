// The doctor's walk between way points, chosen by his target.
#pragma once

#include "platform/core/behaviour.h"

class liikumine : public eh::Behaviour {
public:
    // The doctor's target: 0 waits at a hiding place, 1 to 4 way points, 5 chases the player, 6 to 8 items.
    static inline int kuhuliigub = 0;
};
