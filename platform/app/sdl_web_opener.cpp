#include "platform/app/sdl_web_opener.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/core/program_name.h"

namespace eh {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// SDL hands the address to xdg-open in a process of its own and reports success before that process has
// even looked for it, so a missing xdg-open would fail in silence.
bool onPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        std::size_t end = dirs.find(':');
        std::string_view dir = dirs.substr(0, end);
        std::string file = std::string(dir.empty() ? "." : dir) + "/" + std::string(program);
        if (access(file.c_str(), X_OK) == 0) return true;
        if (end == std::string_view::npos) break;
        dirs.remove_prefix(end + 1);
    }
    return false;
}
#endif

}  // namespace

void SdlWebOpener::launch(const std::string& address) {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!onPath("xdg-open")) {
        std::cerr << programName() << ": cannot open " << address
                  << ": there is no xdg-open to hand web addresses to the browser\n";
        return;
    }
#endif
    if (SDL_OpenURL(address.c_str()) != 0)
        std::cerr << programName() << ": cannot open " << address << " in the browser: " << SDL_GetError()
                  << '\n';
}

}  // namespace eh
