#include "enemy/colliderees.h"

#include <string>

#include "interaction/codes.h"
#include "interaction/door_turns.h"
#include "interaction/puutetundlikkus.h"
#include "platform/physics/collider.h"

struct colliderees::Door {
    const char* name;
    float* lahti;
    bool* kinni;
    // The turning value with which the player's own action opens this door.
    float opening;
    eh::Ref<eh::AudioSource> colliderees::*sound;
    eh::Sequence (colliderees::*opened)();
};

using P = puutetundlikkus;

const colliderees::Door colliderees::kDoors[5] = {
    {"arstiuks", &P::uks1lahti, &P::uks1kinni, kTurnsOneWay, &colliderees::uks1audio,
     &colliderees::ootabust1lahti},
    {"arstiuks2", &P::uks2lahti, &P::uks2kinni, kTurnsOneWay, &colliderees::uks2aduio,
     &colliderees::ootabust2lahti},
    {"arstiuks3", &P::uks3lahti, &P::uks3kinni, kTurnsOtherWay, &colliderees::uks3audio,
     &colliderees::ootabust3lahti},
    {"arstiuks4", &P::uks4lahti, &P::uks4kinni, kTurnsOtherWay, &colliderees::uks4aduio,
     &colliderees::ootabust4lahti},
    {"arstiuks5", &P::uks5lahti, &P::uks5kinni, kTurnsOtherWay, &colliderees::uks5aduio,
     &colliderees::ootabust5lahti},
};

// Door 5 opens for him also while it is locked for the player.
void colliderees::onTriggerEnter(eh::Collider& other) {
    const std::string& name = other.object().name();
    for (const Door& door : kDoors) {
        if (name != door.name || !*door.kinni || *door.lahti != kStill) continue;
        myagent->stop();
        doktorioma->enabled = false;
        *door.lahti = door.opening;
        (this->*door.sound)->play();
        start((this->*door.opened)());
    }
}

// He walks on at the end whatever happened meanwhile; after a catch the pin step stops him again.
eh::Sequence colliderees::doorOpened(float& lahti, bool& kinni, float seconds) {
    co_await eh::wait(seconds);
    lahti = kStill;
    kinni = false;
    myagent->run();
    doktorioma->enabled = true;
}

// Each waits as long as the player's own opening turn of that door.
eh::Sequence colliderees::ootabust1lahti() {
    return doorOpened(P::uks1lahti, P::uks1kinni, kUks1Turn.seconds);
}
eh::Sequence colliderees::ootabust2lahti() {
    return doorOpened(P::uks2lahti, P::uks2kinni, kUks2Turn.seconds);
}
eh::Sequence colliderees::ootabust3lahti() {
    return doorOpened(P::uks3lahti, P::uks3kinni, kUks3Turn.seconds);
}
eh::Sequence colliderees::ootabust4lahti() {
    return doorOpened(P::uks4lahti, P::uks4kinni, kUks4Turn.seconds);
}
eh::Sequence colliderees::ootabust5lahti() {
    return doorOpened(P::uks5lahti, P::uks5kinni, kUks5Turn.seconds);
}
