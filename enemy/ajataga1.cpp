#include "enemy/ajataga1.h"

#include "flow/surnudstseen.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

void ajataga1::onStart() {
    surebkohe = false;
}

void ajataga1::onTriggerEnter(eh::Collider& other) {
    if (other.object().name() != "pohimangija" || puutetundlikkus::peidab) return;
    surebkohe = true;
    liigub->enabled = false;
    // The camera is the player's child: the body takes the marker's turn first, as the pin step keeps it, so
    // that the camera's turn in the world is the marker's, towards the doctor, and stays so.
    pohimangija->setRotation(kuhuliigub->rotation());
    pohimangijacamera->object().setRotation(kuhuliigub->rotation());
    doktorianim->enabled = false;
    doktoriagent->stop();
    pohimangija->setPosition(kuhuliigub->position());
    start(vaatab());
}

// Every frame after the catch, so that nothing (walking, a door's end, the doctor's release) undoes it.
void ajataga1::onFrame() {
    if (!surebkohe) return;
    pohimangija->setPosition(kuhuliigub->position());
    playerbody->setKinematic(true);
    doktoribody->setKinematic(true);
    pohimangija->setRotation(kuhuliigub->rotation());
    doktorianim->enabled = false;
    doktoriagent->stop();
    liigub->enabled = false;
}

eh::Sequence ajataga1::vaatab() {
    tekstid->enabled = false;
    heartbeat->play();
    lolo->setActive(false);
    co_await eh::wait(3.0f);
    heartbeat->stop();
    hit->play();
    engine().scene().setAmbientLight(0.0f);
    surnudss();
    co_await eh::wait(2.0f);
    paevjuures = false;
    loadScene("surnud");
}

// A second catch report during the death sequence starts a second sequence; only one of them counts.
void ajataga1::surnudss() {
    if (paevjuures) return;
    ++surnudstseen::mitmespaev;
    paevjuures = true;
}
