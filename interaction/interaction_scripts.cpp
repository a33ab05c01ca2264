/*
 * Registers one script and gives false for each of its three class variables, just as the flow
 * scripts give 1 for the day.
 */
#include "interaction/interaction_scripts.h"

#include "interaction/puutetundlikkus.h"
#include "platform/core/registry.h"

void registerInteractionScripts(eh::Registry& registry) {
    registry.add<puutetundlikkus>("puutetundlikkus")
        .classVar("voti1ukslahti", &puutetundlikkus::voti1ukslahti, false)
        .classVar("pulkpeal", &puutetundlikkus::pulkpeal, false)
        .classVar("pulk1peal", &puutetundlikkus::pulk1peal, false);
}
