#include <SDL.h>

#include "platform/app/buzz.h"

namespace eh {

void buzz(int milliseconds) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(pad, 0x6000, 0xA000, static_cast<Uint32>(milliseconds));
}

}  // namespace eh
