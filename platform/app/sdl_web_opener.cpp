#include "platform/app/sdl_web_opener.h"

#include <SDL.h>

#include <iostream>

namespace eh {

void SdlWebOpener::launch(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0)
        std::cerr << "cannot open " << address << " in the browser: " << SDL_GetError() << '\n';
}

}  // namespace eh
