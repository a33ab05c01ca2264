/*
 * Looks through the scene's objects and stops at the first ajataga1 with surebkohe set.
 */
#include "game/catch_moment.h"

#include "enemy/ajataga1.h"

bool playerCaught(const eh::Scene& scene) {
    for (const auto& object : scene.objects())
        if (const auto* catcher = object->get<ajataga1>(); catcher && catcher->surebkohe) return true;
    return false;
}
