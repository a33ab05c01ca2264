#include "flow/mangualgus.h"

void mangualgus::onLoad() {
    pohimangija->setActive(false);
    pohicanvas->object().setActive(false);
}

void mangualgus::onStart() {
    start(asjadmangu());
}

eh::Sequence mangualgus::asjadmangu() {
    co_await eh::wait(10.0f);
    asjadsisse();
}

void mangualgus::asjadsisse() {
    // Hiding this object ends this sequence, but only once the step has shown the player and the controls.
    object().setActive(false);
    pohimangija->setActive(true);
    pohicanvas->object().setActive(true);
}
