// Hiding under the four tables, in the box and inside medicine cabinet 1. While hidden the player is pinned:
// kinematic, held at a fixed spot every frame, and the button that brought him in reads "Out".
#include "interaction/codes.h"
#include "interaction/door_turns.h"
#include "interaction/hiding_places.h"
#include "interaction/puutetundlikkus.h"

namespace {

// kHidingPlaces lists the tables 1 to 4, then the box, then the cabinet.
const HidingPlace& table(int n) {
    return kHidingPlaces.at(static_cast<std::size_t>(n - 1));
}
const HidingPlace& box() {
    return kHidingPlaces[4];
}
const HidingPlace& cabinet() {
    return kHidingPlaces[5];
}

// The player steps into the cabinet facing this way, and the camera keeps looking this way inside.
constexpr float kIntoCabinet = -90.0f;

void setYaw(eh::SceneObject& object, float yaw) {
    object.setEulerAngles({0.0f, yaw, 0.0f});
}

// Takes two of the orientation's quaternion components as angles in degrees: the result is level and close
// to unrotated, so under a table the camera looks along the world's forward axis whichever way he faced.
void levelCamera(eh::SceneObject& camera) {
    eh::Quat q = camera.rotation();
    camera.setEulerAngles({0.0f, q.y, q.z});
    q = camera.rotation();
    if (q.x != 0.0f) camera.setEulerAngles({0.0f, q.y, q.z});
}

}  // namespace

void puutetundlikkus::pressAtTable(int n) {
    const float here = static_cast<float>(n);
    if (mislauall == kNoHidingPlace && !peidab) {
        mislauall = here;
        setYaw(*pohimangija, table(n).heldYaw);
        justpeitis = here;
        start(justpeitiss());
        // Under tables 1 to 3 the hold of the next frame sets it.
        if (n == 4) peidab = true;
    } else if (mislauall == here && peidab) {
        pohimangijabody->setKinematic(false);
        pohimangijacollider->setTrigger(false);
        peidab = false;
        mislauall = kNoHidingPlace;
        pohimangija->setPosition(table(n).exit);
        setYaw(*pohimangija, *table(n).exitYaw);
    }
}

void puutetundlikkus::holdUnderTable(int n) {
    levelCamera(*pohikaamera);
    koikasjad->object().setActive(true);
    asjadetekst->setText("Out");
    pohimangijabody->setKinematic(true);
    pohimangijacollider->setTrigger(true);
    pohimangija->setPosition(table(n).held);
    if (n == 3) {
        peidab = true;
        // Set again every frame: under table 3 he counts as just hidden for as long as he stays.
        justpeitis = kTable3;
        start(justpeitiss());
    }
    if (n == 2) peidab = true;
    if (n == 1) {
        peidab = true;
        // Keeps "Out" acting on table 1 after the contact with its volume has ended.
        misasi = kActTable1;
    }
}

void puutetundlikkus::pressAtBox() {
    if (peidabkastis) {
        peidab = false;
        koikasjad->object().setActive(false);
        peidabkastis = false;
        pohimangija->setPosition(box().exit);
        pohimangijabody->setKinematic(false);
        pohimangijacollider->setTrigger(false);
    } else {
        peidab = true;
        peidabkastis = true;
        justpeitis = kBox;
        start(justpeitiss());
    }
}

void puutetundlikkus::holdInBox() {
    // The box's walls hold him; his collider stays solid.
    pohimangijabody->setKinematic(true);
    pohimangija->setPosition(box().held);
    setYaw(*pohimangija, box().heldYaw);
    koikasjad->object().setActive(true);
    asjadetekst->setText("Out");
}

void puutetundlikkus::tahabpeitu() {
    if (kuhupeitu == kInsideCabinet && !peidab) {
        peidab = true;
        pohimangijabody->setKinematic(true);
        pohimangijacollider->setTrigger(true);
        setYaw(*pohimangija, kIntoCabinet);
        pohimangija->setPosition(cabinet().held);
        arstikapplahti = kCabinetShutsBehindPlayer;
    }
    // Coming out waits for the door to be still; going in has just set it moving, so one press does one.
    if (kuhupeitu == kInsideCabinet && peidab && arstikapplahti == kStill) {
        arstikappkinni = true;
        arstikapplahti = kCabinetOpens;
        start(kapistvalja());
    }
}

void puutetundlikkus::shutBehindPlayer() {
    start(kappkinnis());
}

void puutetundlikkus::holdInCabinet() {
    koikasjad->object().setActive(false);
    setYaw(*pohimangija, cabinet().heldYaw);
    pohimangija->setPosition(cabinet().held);
    setYaw(*pohikaamera, kIntoCabinet);
    // The button is never shown here: the last kappkinnis brings it back once the door is shut.
    if (arstikapplahti != kStill) lahebpeitu->object().setActive(false);
    if (arstikapplahti == kStill) {
        lahebpeitu->label().setText("Out");
        arstikappkinni = true;
    }
}

eh::Sequence puutetundlikkus::justpeitiss() {
    co_await eh::wait(2.25f);
    justpeitis = kNoHidingPlace;
}

eh::Sequence puutetundlikkus::kappkinnis() {
    co_await eh::wait(kArstikappTurn.seconds);
    arstikapplahti = kStill;
    lahebpeitu->object().setActive(false);
    arstikappkinni = true;
    co_await eh::wait(1.0f);
    lahebpeitu->object().setActive(true);
}

eh::Sequence puutetundlikkus::kapistvalja() {
    co_await eh::wait(kArstikappTurn.seconds);
    pohimangijabody->setKinematic(false);
    pohimangijacollider->setTrigger(false);
    arstikapplahti = kStill;
    pohimangija->setPosition(cabinet().exit);
    peidab = false;
    arstikappkinni = false;
}
