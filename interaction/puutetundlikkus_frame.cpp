// The per-frame step: one fixed chain of tests that hides and relabels buttons, holds or drops the sticks
// and turns every door and lid whose turning value is set. Each test sees what the earlier ones changed.
#include "interaction/door_turns.h"
#include "interaction/puutetundlikkus.h"

void puutetundlikkus::turnAboutHinge(eh::SceneObject& leaf, const eh::SceneObject& hinge, eh::Vec3 axis) {
    leaf.rotateAround(hinge.position(), axis, deltaTime() * kDoorTurnSpeed);
}

void puutetundlikkus::offerDrop(bool held, float code) {
    if (!held || peidab) return;
    asjadkatte->object().setActive(true);
    asjadkatte->label().setText("Drop");
    misasikatte = code;
}

void puutetundlikkus::onFrame() {
    if (kasonkaes == 1.0f) koikasjad->object().setActive(false);
    if (peidab) asjadkatte->object().setActive(false);
    if (pogenemisukskeerlebs) turnAboutHinge(*pogenemisuks, *pogenemisukskeerleb, kSenseU);

    // A stick in place is held; a removed one falls from wherever it is.
    if (!pulkpeal) pulkbody->setKinematic(false);
    if (!pulk1peal) pulk1body->setKinematic(false);
    if (pulkpeal) pulkbody->setKinematic(true);
    if (pulk1peal) pulk1body->setKinematic(true);

    if (mislauall == 4.0f) holdUnderTable(4);
    if (mislauall == 3.0f) holdUnderTable(3);
    if (mislauall == 2.0f) holdUnderTable(2);
    if (mislauall == 1.0f) holdUnderTable(1);
    if (fridgelahti == 1) turnAboutHinge(*fridgeuks, *fridgekeerleb, kSenseD);
    // Nothing makes the blocker solid again during the day.
    if (!pulkpeal) takistab->setTrigger(true);
    if (peidabkastis && peidab) holdInBox();
    // A shut cabinet offers no hiding, unless the player is inside it.
    if (arstikappkinni && !(peidab && kuhupeitu == 1.0f)) lahebpeitu->object().setActive(false);
    if (arstikapplahti != 0.0f) {
        koikasjad->object().setActive(false);
        lahebpeitu->object().setActive(false);
    }
    if (arstikapplahti == 2.0f) {
        turnAboutHinge(*arstikapiuks, *arstikappkeerleb, kSenseD);
        shutBehindPlayer();
    }
    if (peidab && kuhupeitu == 1.0f) holdInCabinet();
    keypad();

    // With more than one item in hand the last offer wins.
    offerDrop(axekaes, 2.0f);
    offerDrop(votikaes, 1.0f);
    offerDrop(voti1kaes, 5.0f);

    turnDoorsAndCabinets();
}

void puutetundlikkus::turnDoorsAndCabinets() {
    if (uks5lahti == 2.0f) turnAboutHinge(*uks5, *uks5keerleb, kSenseD);
    if (uks5lahti == 1.0f) turnAboutHinge(*uks5, *uks5keerleb, kSenseU);
    if (uks4lahti == 2.0f) turnAboutHinge(*uks4, *uks4keerleb, kSenseU);
    if (uks4lahti == 1.0f) turnAboutHinge(*uks4, *uks4keerleb, kSenseD);
    if (uks3lahti == 2.0f) turnAboutHinge(*uks3, *uks3keerleb, kSenseU);
    if (uks3lahti == 1.0f) turnAboutHinge(*uks3, *uks3keerleb, kSenseD);
    if (arstikapp2lahti == 1.0f) turnAboutHinge(*arstikapp2, *arstikapp2keerleb, kSenseU);
    if (arstikapplahti == 1.0f) turnAboutHinge(*arstikapiuks, *arstikappkeerleb, kSenseU);
    if (uks1lahti == 1.0f) turnAboutHinge(*uks1, *uks1keerleb, kSenseD);
    if (uks1lahti == 2.0f) turnAboutHinge(*uks1, *uks1keerleb, kSenseU);
    if (uks2lahti == 1.0f) turnAboutHinge(*uks2, *uks2keerleb, kSenseD);
    if (uks2lahti == 2.0f) turnAboutHinge(*uks2, *uks2keerleb, kSenseU);
}

eh::Sequence puutetundlikkus::fridgekeerlebs() {
    co_await eh::wait(kFridgeTurn.seconds);
    fridgelahti = 0;
    fridgekinni = false;
}
