#include <emscripten/emscripten.h>

#include "platform/app/buzz.h"

namespace eh {

namespace {

bool allowed = true;

// Only phones' browsers have it; elsewhere navigator.vibrate is missing or does nothing.
EM_JS(void, vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

EM_JS(int, canVibrate, (), { return navigator.vibrate ? 1 : 0; });

// The page's own buzz at the catch (web/phone.js) asks this too.
EM_JS(void, tellPageBuzz, (int allowed), { Module["buzzAllowed"] = !!allowed; });

}  // namespace

void buzz(int milliseconds) {
    if (allowed) vibrate(milliseconds);
}

bool canBuzz() {
    return canVibrate() != 0;
}

void allowBuzz(bool allow) {
    allowed = allow;
    tellPageBuzz(allow);
}

}  // namespace eh
