#include "flow/pogenemisanimatsioon.h"

#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"

void pogenemisanimatsioon::onFrame() {
    if (!puutetundlikkus::pogenenud) return;
    puutetundlikkus::kasonkaes = kEndingPlays;
    pohimangija->setEulerAngles({0.0f, -90.0f, 0.0f});
    // A drift per frame, not per second.
    pohimangija->setPosition(eh::moveTowards(pohimangija->position(), animalgab->position(), 0.01f));
    // One run a frame: the pulls of all runs that are due add up.
    start(jargnev());
}

void pogenemisanimatsioon::pullTowardsEnd(float distance) {
    pohimangija->setPosition(eh::moveTowards(pohimangija->position(), lopeb->position(), distance));
}

eh::Sequence pogenemisanimatsioon::jargnev() {
    doktor->setActive(false);
    co_await eh::wait(5.0f);
    pullTowardsEnd(0.1f);
    co_await eh::wait(0.75f);
    pullTowardsEnd(0.2f);
    co_await eh::wait(0.75f);
    pullTowardsEnd(0.25f);
    co_await eh::wait(0.75f);
    pullTowardsEnd(0.3f);
    co_await eh::wait(0.75f);
    engine().scene().setAmbientLight(0.0f);
    co_await eh::wait(1.5f);
    // The scene change ends every other run.
    loadScene("onnitlused");
}
