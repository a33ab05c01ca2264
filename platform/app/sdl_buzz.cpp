#include <SDL.h>

#include "platform/app/buzz.h"

namespace eh {

namespace {

bool allowed = true;

template <class F>
bool anyPad(F&& f) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            if (f(pad)) return true;
    return false;
}

}  // namespace

void buzz(int milliseconds) {
    if (!allowed) return;
    anyPad([&](SDL_GameController* pad) {
        SDL_GameControllerRumble(pad, 0x6000, 0xA000, static_cast<Uint32>(milliseconds));
        return false;
    });
}

bool canBuzz() {
    return anyPad([](SDL_GameController* pad) { return SDL_GameControllerHasRumble(pad) == SDL_TRUE; });
}

void allowBuzz(bool allow) {
    allowed = allow;
}

}  // namespace eh
