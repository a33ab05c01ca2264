// Sets every door, lid and the escape door of the house turning, both sticks down and every item in hand,
// so that one per-frame step of the controller takes every branch that starts no timed sequence.
#pragma once

#include "interaction/puutetundlikkus.h"

inline void setHouseInMotion(puutetundlikkus& c) {
    using P = puutetundlikkus;
    P::uks1lahti = 1.0f;
    P::uks2lahti = 2.0f;
    P::uks3lahti = 1.0f;
    P::uks4lahti = 2.0f;
    P::uks5lahti = 1.0f;
    P::pulkpeal = P::pulk1peal = false;
    P::kasonkaes = 1.0f;
    c.pogenemisukskeerlebs = true;
    c.fridgelahti = 1;
    c.arstikapplahti = 1.0f;
    c.arstikapp2lahti = 1.0f;
    c.axekaes = c.votikaes = c.voti1kaes = true;
}
