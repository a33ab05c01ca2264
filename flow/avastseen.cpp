#include "flow/avastseen.h"

#include "flow/surnudstseen.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"

void avastseen::onStart() {
    vimbra->onPress(*this, &avastseen::lol);
    surnudstseen::mitmespaev = 1;
    mangu->onPress(*this, &avastseen::mangutahab);
    mangu->label().setText("START");
}

void avastseen::mangutahab() {
    const std::string& label = mangu->label().text();
    if (label == "START")
        start(muudateksti());
    else if (label == "PLAY")
        lolo();
}

// A press during the 0.3 s still reads START and starts another sequence, which just sets PLAY
// again.
eh::Sequence avastseen::muudateksti() {
    co_await eh::wait(0.3f);
    mangu->label().setText("PLAY");
}

void avastseen::lolo() {
    // The switch happens after this frame, so the day card and the house see these values.
    loadScene("surnud");
    surnudstseen::mitmespaev = 1;
    puutetundlikkus::voti1ukslahti = false;
    puutetundlikkus::pulkpeal = true;
    puutetundlikkus::pulk1peal = true;
}

void avastseen::lol() {
    engine().web().open(storepage);
}
