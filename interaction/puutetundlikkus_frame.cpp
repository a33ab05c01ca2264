// The per-frame step: one fixed chain of tests that hides and relabels buttons, holds or drops the sticks
// and turns every door and lid whose turning value is set. Each test sees what the earlier ones changed.
#include "interaction/codes.h"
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
    if (kasonkaes == kEndingPlays) koikasjad->object().setActive(false);
    if (peidab) asjadkatte->object().setActive(false);
    if (pogenemisukskeerlebs) turnAboutHinge(*pogenemisuks, *pogenemisukskeerleb, kSenseU);

    // A stick in place is held; a removed one falls from wherever it is.
    if (!pulkpeal) pulkbody->setKinematic(false);
    if (!pulk1peal) pulk1body->setKinematic(false);
    if (pulkpeal) pulkbody->setKinematic(true);
    if (pulk1peal) pulk1body->setKinematic(true);

    if (mislauall == kTable4) holdUnderTable(4);
    if (mislauall == kTable3) holdUnderTable(3);
    if (mislauall == kTable2) holdUnderTable(2);
    if (mislauall == kTable1) holdUnderTable(1);
    if (fridgelahti == kFridgeOpens) turnAboutHinge(*fridgeuks, *fridgekeerleb, kSenseD);
    // Nothing makes the blocker solid again during the day.
    if (!pulkpeal) takistab->setTrigger(true);
    if (peidabkastis && peidab) holdInBox();
    // A shut cabinet offers no hiding, unless the player is inside it.
    if (arstikappkinni && !(peidab && kuhupeitu == kInsideCabinet)) lahebpeitu->object().setActive(false);
    if (arstikapplahti != kStill) {
        koikasjad->object().setActive(false);
        lahebpeitu->object().setActive(false);
    }
    if (arstikapplahti == kCabinetShutsBehindPlayer) {
        turnAboutHinge(*arstikapiuks, *arstikappkeerleb, kSenseD);
        shutBehindPlayer();
    }
    if (peidab && kuhupeitu == kInsideCabinet) holdInCabinet();
    keypad();

    // With more than one item in hand the last offer wins.
    offerDrop(axekaes, kItemAxe);
    offerDrop(votikaes, kItemEscapeKey);
    offerDrop(voti1kaes, kItemDoor5Key);

    turnDoorsAndCabinets();
}

void puutetundlikkus::turnDoorsAndCabinets() {
    if (uks5lahti == kTurnsOtherWay) turnAboutHinge(*uks5, *uks5keerleb, kSenseD);
    if (uks5lahti == kTurnsOneWay) turnAboutHinge(*uks5, *uks5keerleb, kSenseU);
    if (uks4lahti == kTurnsOtherWay) turnAboutHinge(*uks4, *uks4keerleb, kSenseU);
    if (uks4lahti == kTurnsOneWay) turnAboutHinge(*uks4, *uks4keerleb, kSenseD);
    if (uks3lahti == kTurnsOtherWay) turnAboutHinge(*uks3, *uks3keerleb, kSenseU);
    if (uks3lahti == kTurnsOneWay) turnAboutHinge(*uks3, *uks3keerleb, kSenseD);
    if (arstikapp2lahti == kCabinetOpens) turnAboutHinge(*arstikapp2, *arstikapp2keerleb, kSenseU);
    if (arstikapplahti == kCabinetOpens) turnAboutHinge(*arstikapiuks, *arstikappkeerleb, kSenseU);
    if (uks1lahti == kTurnsOneWay) turnAboutHinge(*uks1, *uks1keerleb, kSenseD);
    if (uks1lahti == kTurnsOtherWay) turnAboutHinge(*uks1, *uks1keerleb, kSenseU);
    if (uks2lahti == kTurnsOneWay) turnAboutHinge(*uks2, *uks2keerleb, kSenseD);
    if (uks2lahti == kTurnsOtherWay) turnAboutHinge(*uks2, *uks2keerleb, kSenseU);
}

eh::Sequence puutetundlikkus::fridgekeerlebs() {
    co_await eh::wait(kFridgeTurn.seconds);
    fridgelahti = kFridgeStill;
    fridgekinni = false;
}
