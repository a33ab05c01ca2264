/*
 * Binds names to the members of two scripts: values with field(), object references with ref(),
 * and the clock's carried fraction of a second with state(), which is private and reached through
 * Clock's friend declaration.
 */
#include "scenery/scenery_scripts.h"

#include "platform/core/registry.h"
#include "scenery/clock.h"
#include "scenery/linked_limb.h"

void registerSceneryScripts(eh::Registry& registry) {
    registry.add<Clock>("Clock")
        .field("minutes", &Clock::minutes)
        .field("hour", &Clock::hour)
        .field("seconds", &Clock::seconds)
        .field("realTime", &Clock::realTime)
        .ref("pointerSeconds", &Clock::pointerSeconds)
        .ref("pointerMinutes", &Clock::pointerMinutes)
        .ref("pointerHours", &Clock::pointerHours)
        .field("clockSpeed", &Clock::clockSpeed)
        .state("msecs", &Clock::msecs);
    registry.add<script>("script").ref("jalg1", &script::jalg1).ref("jalg2", &script::jalg2);
}
