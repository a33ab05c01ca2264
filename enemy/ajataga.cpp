#include "enemy/ajataga.h"

#include "enemy/liikumine.h"
#include "enemy/seen_hiding.h"
#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/physics/collider.h"

namespace {

// Under table 3 he sees the player only from the west of this line.
constexpr float kTable3SightX = 444.0f;

}  // namespace

void ajataga::onTriggerEnter(eh::Collider& other) {
    if (other.object().name() != "pohimangija") return;
    float just = puutetundlikkus::justpeitis;
    if (!puutetundlikkus::peidab) {
        liikumine::kuhuliigub = kChasesPlayer;
    } else if (just != kNoHidingPlace && just != kTable3) {
        justpeitistoene();
        freeze();
    }
    if (puutetundlikkus::peidab && just == kTable3 && doktor->position().x < kTable3SightX) {
        justpeitistoene();
        freeze();
    }
}

void ajataga::freeze() {
    doktor->lookAt(pohimangija->position());
    doktoriagent->stop();
    doktorianim->enabled = false;
    liikumine::kuhuliigub = kWaitsAtHidingPlace;
    ootabetvaljatuleks = true;
}

// The placement and the thought come once a wait; a later report only freezes him again.
void ajataga::justpeitistoene() {
    if (ootabetvaljatuleks) return;
    ootabetvaljatuleks = true;
    float just = puutetundlikkus::justpeitis;
    for (std::size_t table = 1; table <= kWaitingSpots.size(); ++table)
        if (just == static_cast<float>(table)) doktor->setPosition(kWaitingSpots[table - 1]);
    if (just == kTable1) doktoriagent->setDestination(navmeshagent1->position());
    freeze();
    kuhuliigub->object().setActive(true);
    kuhuliigub->setText("I think he can see me!");
}

void ajataga::onFrame() {
    if (liikumine::kuhuliigub == kChasesPlayer) {
        doktoriagent->setDestination(pohimangija->position());
        doktoriagent->setSpeed(2.5f);
        doktorianim->speed = 2.0f;
    } else {
        doktoriagent->setSpeed(1.4f);
        doktorianim->speed = 1.0f;
    }
    if (ootabetvaljatuleks && !puutetundlikkus::peidab) {
        doktorianim->enabled = true;
        kuhuliigub->object().setActive(false);
        doktoriagent->run();
        liikumine::kuhuliigub = kChasesPlayer;
        ootabetvaljatuleks = false;
    }
}
