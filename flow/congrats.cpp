#include "flow/congrats.h"

#include <string>

#include "flow/escape_tally.h"
#include "flow/surnudstseen.h"
#include "flow/unsaved_escapes.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

void congrats::onStart() {
    start(avamenuu());
}

void congrats::onFrame() {
    eh::Store& store = engine().store();
    int count = store.getInt(kEscapeCountKey, 0);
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
    warnIfUnsaved(store);
}

// A line of its own, so the count's message stays as it is; it goes once a later try saves the escape.
void congrats::warnIfUnsaved(const eh::Store& store) {
    std::string warning = unsavedEscapeWarning(store);
    salvestamata->object().setActive(!warning.empty());
    if (!warning.empty()) salvestamata->setText(std::move(warning));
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
