#include "flow/congrats.h"

#include <string>

#include "flow/escape_tally.h"
#include "flow/surnudstseen.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

void congrats::onStart() {
    start(avamenuu());
}

void congrats::onFrame() {
    eh::Store& store = engine().store();
    int count = store.getInt("mitmespogenemine", 0);
    std::string number = std::to_string(count);
    if (const char* suffix = listedSuffix(count)) {
        store.flush();
        pogenmistekst->setText("This is your " + number + suffix + " escape!");
        vale = 1;
        start(lolo());
    }
    if (count >= 4 && vale == 0) {
        store.flush();
        pogenmistekst->setText("This is your " + number + "th escape");
        vale = 1;
    }
}

eh::Sequence congrats::avamenuu() {
    co_await eh::wait(6.0f);
    loadScene("avastseeen");
    surnudstseen::mitmespaev = 1;
}

eh::Sequence congrats::lolo() {
    co_await eh::wait(6.0f);
    vale = 0;
}
