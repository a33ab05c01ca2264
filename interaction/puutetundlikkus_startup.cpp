// The controller's creation and first frame: a fresh day in the house, and a fresh run on day 1.
#include <string>

#include "flow/surnudstseen.h"
#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "interaction/spawn_rows.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

void puutetundlikkus::onLoad() {
    justset = 0;
    viskasinasjamaha = kDroppedNothing;
    kirkaspawnib = randomRange(1, 11);
    salakoodspawnib = randomRange(1, 11);
    pogenenud = false;
    jutustavtext->object().setActive(false);
    justpeitis = kNoHidingPlace;
    voti1spawnib = randomRange(1, 18);
    uks3kinni = true;
    uks4kinni = true;
    uks2kinni = true;
    uks5kinni = true;
    fridgekinni = true;
    mislauall = kNoHidingPlace;
    peidab = false;
    uks1kinni = true;
    // The house is made with every door shut and still. A turn that was under way when the last house was
    // left ended with it, and its sequence would have brought the value back to still.
    for (float* lahti : {&uks1lahti, &uks2lahti, &uks3lahti, &uks4lahti, &uks5lahti}) *lahti = kStill;
    // A lost day keeps the code, the sticks that are down and door 5's lock; only a new run resets them.
    if (surnudstseen::mitmespaev == 1) {
        eh::Store& store = engine().store();
        store.setInt("pulk1ees", 0);
        store.setInt("pulkees", 0);
        pulkpeal = true;
        pulk1peal = true;
        oigeparool = std::to_string(randomRange(1000, 9999));
        voti1ukslahti = false;
    }
}

void puutetundlikkus::onStart() {
    kasonkaes = kEndingOff;
    kirka->setPosition(kKirkaRows.at(kirkaspawnib - 1));
    salakood->setPosition(kSalakoodRows.at(salakoodspawnib - 1));
    voti1->setPosition(kVoti1Rows.at(voti1spawnib - 1));
    lahebpeitu->object().setActive(false);
    lahebpeitu->onPress(*this, &puutetundlikkus::tahabpeitu);
    asjadetekst.bind(&koikasjad->label(), "puutetundlikkus.asjadetekst");
    koikasjad->object().setActive(false);
    koikasjad->onPress(*this, &puutetundlikkus::midagitahab);
    asjadkatte->onPress(*this, &puutetundlikkus::asjad);
    jutustavtext->object().setActive(false);
}
