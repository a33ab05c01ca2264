// The action button: it acts on whatever the last prompt recorded in misasi, and is hidden after every press.
// It only sets turning values and starts the sequences that end them; the per-frame step does the turning.

#include "enemy/liikumine.h"
#include "interaction/codes.h"
#include "interaction/door_turns.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

struct puutetundlikkus::Door {
    float* lahti;
    bool* kinni;
    eh::Ref<eh::AudioSource> puutetundlikkus::*sound;
    float whenShut;
    float whenOpen;
    // Doors 3 and 5 flip their closed flag at the press; the others when their turn ends.
    bool flipsAtPress;
    eh::Sequence (puutetundlikkus::*settles)();
};

const puutetundlikkus::Door puutetundlikkus::kDoors[5] = {
    {&uks1lahti, &uks1kinni, &puutetundlikkus::Uks1sound, kTurnsOneWay, kTurnsOtherWay, false,
     &puutetundlikkus::uks1lahtis},
    {&uks2lahti, &uks2kinni, &puutetundlikkus::uks2audio, kTurnsOneWay, kTurnsOtherWay, false,
     &puutetundlikkus::uks2lahtis},
    {&uks3lahti, &uks3kinni, &puutetundlikkus::uks3audio, kTurnsOtherWay, kTurnsOneWay, true,
     &puutetundlikkus::uks3lahtis},
    {&uks4lahti, &uks4kinni, &puutetundlikkus::uks4audio, kTurnsOtherWay, kTurnsOneWay, false,
     &puutetundlikkus::uks4lahtis},
    {&uks5lahti, &uks5kinni, &puutetundlikkus::uks5audio, kTurnsOtherWay, kTurnsOneWay, true,
     &puutetundlikkus::uks5lahtis},
};

void puutetundlikkus::midagitahab() {
    if (misasi == kActEscapeDoor) escape();
    if (misasi == kActTable4) pressAtTable(4);
    if (misasi == kActTable3) pressAtTable(3);
    if (misasi == kActTable2) pressAtTable(2);
    if (misasi == kActTable1) pressAtTable(1);
    if (misasi == kActFridge) {
        fridgelahti = kFridgeOpens;
        start(fridgekeerlebs());
    }
    if (misasi == kActBox) pressAtBox();
    if (misasi == kActSafe && !seiflahti) tahabseifiavada = kKeypadEntering;
    // The prompt shows the button again in the next physics step if it still applies.
    koikasjad->object().setActive(false);
    if (misasi == kActCabinet1 && arstikappkinni) {
        arstikapplahti = kCabinetOpens;
        start(kapplahtis());
    }
    if (misasi == kActDoor1) toggleDoor(kDoors[0]);
    if (misasi == kActDoor2) toggleDoor(kDoors[1]);
    if (misasi == kActCabinet2 && arstikapp2lahti == kStill && arstikapp2kinni) {
        arstikapp2lahti = kCabinetOpens;
        start(arstikapp2lahtis());
    }
    if (misasi == kActDoor3) toggleDoor(kDoors[2]);
    if (misasi == kActDoor4) toggleDoor(kDoors[3]);
    if (misasi == kActDoor5) {
        if (!voti1ukslahti && voti1kaes) {
            voti1ukslahti = true;
            uks5lahtissss->play();
        }
        toggleDoor(kDoors[4]);
    }
    if (misasi == kActStick) knockStickDown(pulkpeal, pulkaudio, pulkbody);
    if (misasi == kActStick1) knockStickDown(pulk1peal, pulk1audio, pulk1body);
}

void puutetundlikkus::doorAlarm() {
    // Once door 5 is open, any door sends the doctor to his cabinet, unless he is chasing the player.
    if (liikumine::kuhuliigub != kChasesPlayer && voti1ukslahti) liikumine::kuhuliigub = kToHisCabinet;
}

void puutetundlikkus::toggleDoor(const Door& door) {
    if (*door.lahti != kStill) return;
    doorAlarm();
    (this->*door.sound)->play();
    *door.lahti = *door.kinni ? door.whenShut : door.whenOpen;
    if (door.flipsAtPress) *door.kinni = !*door.kinni;
    start((this->*door.settles)());
}

eh::Sequence puutetundlikkus::doorSettles(float& lahti, bool* kinni, float seconds) {
    co_await eh::wait(seconds);
    lahti = kStill;
    if (kinni) *kinni = !*kinni;
}

eh::Sequence puutetundlikkus::uks1lahtis() {
    return doorSettles(uks1lahti, &uks1kinni, kUks1Turn.seconds);
}
eh::Sequence puutetundlikkus::uks2lahtis() {
    return doorSettles(uks2lahti, &uks2kinni, kUks2Turn.seconds);
}
eh::Sequence puutetundlikkus::uks3lahtis() {
    return doorSettles(uks3lahti, nullptr, kUks3Turn.seconds);
}
eh::Sequence puutetundlikkus::uks4lahtis() {
    return doorSettles(uks4lahti, &uks4kinni, kUks4Turn.seconds);
}
eh::Sequence puutetundlikkus::uks5lahtis() {
    return doorSettles(uks5lahti, nullptr, kUks5Turn.seconds);
}

eh::Sequence puutetundlikkus::kapplahtis() {
    co_await eh::wait(kArstikappTurn.seconds);
    arstikapplahti = kStill;
    arstikappkinni = false;
}

eh::Sequence puutetundlikkus::arstikapp2lahtis() {
    co_await eh::wait(kArstikapp2Turn.seconds);
    arstikapp2lahti = kStill;
    arstikapp2kinni = false;
}

void puutetundlikkus::knockStickDown(bool& peal, const eh::Ref<eh::AudioSource>& sound,
                                     const eh::Ref<eh::Rigidbody>& body) {
    if (!peal) return;
    sound->play();
    peal = false;
    body->setKinematic(false);
}

void puutetundlikkus::escape() {
    if (justset == 0) {
        eh::Store& store = engine().store();
        // Raised on disk rather than written back, so that another copy of the game on the same store loses
        // none of its escapes, nor this one; the store stops at the largest int rather than wrapping round.
        store.addInt("mitmespogenemine", 1);
        justset = 1;
        // Flushed at once, so that closing the app during the ending loses no escape.
        store.flush();
    }
    pogenemisukskeerlebs = true;
    pogenenud = true;
    doktor->setActive(false);
    start(loppmang());
}

eh::Sequence puutetundlikkus::loppmang() {
    co_await eh::wait(kPogenemisuksTurn.seconds);
    pogenemisukskeerlebs = false;
}
