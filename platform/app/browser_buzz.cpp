#include <emscripten/emscripten.h>

#include "platform/app/buzz.h"

namespace eh {

namespace {

// Only phones' browsers have it; elsewhere navigator.vibrate is missing or does nothing.
EM_JS(void, vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

}  // namespace

void buzz(int milliseconds) {
    vibrate(milliseconds);
}

}  // namespace eh
