// The house as the way out finds it: both sticks down, door 5 unlocked, the safe open and its key in hand.
#pragma once

#include "interaction/puutetundlikkus.h"

inline void escapeReady(puutetundlikkus& c) {
    puutetundlikkus::pulkpeal = puutetundlikkus::pulk1peal = false;
    c.votikaes = true;
    puutetundlikkus::voti1ukslahti = true;
    c.seiflahti = true;
}
