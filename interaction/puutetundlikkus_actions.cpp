// The action button: it acts on whatever the last prompt recorded in misasi, and is hidden after every press.
// It only sets turning values and starts the sequences that end them; the per-frame step does the turning.

#include "enemy/liikumine.h"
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
    {&uks1lahti, &uks1kinni, &puutetundlikkus::Uks1sound, 1.0f, 2.0f, false, &puutetundlikkus::uks1lahtis},
    {&uks2lahti, &uks2kinni, &puutetundlikkus::uks2audio, 1.0f, 2.0f, false, &puutetundlikkus::uks2lahtis},
    {&uks3lahti, &uks3kinni, &puutetundlikkus::uks3audio, 2.0f, 1.0f, true, &puutetundlikkus::uks3lahtis},
    {&uks4lahti, &uks4kinni, &puutetundlikkus::uks4audio, 2.0f, 1.0f, false, &puutetundlikkus::uks4lahtis},
    {&uks5lahti, &uks5kinni, &puutetundlikkus::uks5audio, 2.0f, 1.0f, true, &puutetundlikkus::uks5lahtis},
};

void puutetundlikkus::midagitahab() {
    if (misasi == 20.0f) escape();
    if (misasi == 16.0f) pressAtTable(4);
    if (misasi == 15.0f) pressAtTable(3);
    if (misasi == 14.0f) pressAtTable(2);
    if (misasi == 13.0f) pressAtTable(1);
    if (misasi == 12.0f) {
        fridgelahti = 1;
        start(fridgekeerlebs());
    }
    if (misasi == 9.0f) pressAtBox();
    if (misasi == 8.0f && !seiflahti) tahabseifiavada = 1.0f;
    // The prompt shows the button again in the next physics step if it still applies.
    koikasjad->object().setActive(false);
    if (misasi == 1.0f && arstikappkinni) {
        arstikapplahti = 1.0f;
        start(kapplahtis());
    }
    if (misasi == 2.0f) toggleDoor(kDoors[0]);
    if (misasi == 3.0f) toggleDoor(kDoors[1]);
    if (misasi == 4.0f && arstikapp2lahti == 0.0f && arstikapp2kinni) {
        arstikapp2lahti = 1.0f;
        start(arstikapp2lahtis());
    }
    if (misasi == 5.0f) toggleDoor(kDoors[2]);
    if (misasi == 6.0f) toggleDoor(kDoors[3]);
    if (misasi == 7.0f) {
        if (!voti1ukslahti && voti1kaes) {
            voti1ukslahti = true;
            uks5lahtissss->play();
        }
        toggleDoor(kDoors[4]);
    }
    if (misasi == 10.0f) knockStickDown(pulkpeal, pulkaudio, pulkbody);
    if (misasi == 11.0f) knockStickDown(pulk1peal, pulk1audio, pulk1body);
}

void puutetundlikkus::doorAlarm() {
    // Once door 5 is open, any door sends the doctor to his cabinet, unless he is chasing the player.
    if (liikumine::kuhuliigub != 5 && voti1ukslahti) liikumine::kuhuliigub = 3;
}

void puutetundlikkus::toggleDoor(const Door& door) {
    if (*door.lahti != 0.0f) return;
    doorAlarm();
    (this->*door.sound)->play();
    *door.lahti = *door.kinni ? door.whenShut : door.whenOpen;
    if (door.flipsAtPress) *door.kinni = !*door.kinni;
    start((this->*door.settles)());
}

eh::Sequence puutetundlikkus::doorSettles(float& lahti, bool* kinni, float seconds) {
    co_await eh::wait(seconds);
    lahti = 0.0f;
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
    arstikapplahti = 0.0f;
    arstikappkinni = false;
}

eh::Sequence puutetundlikkus::arstikapp2lahtis() {
    co_await eh::wait(kArstikapp2Turn.seconds);
    arstikapp2lahti = 0.0f;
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
