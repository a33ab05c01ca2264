#include "platform/app/page_message.h"

#include <emscripten/emscripten.h>

#include <iostream>

#include "platform/app/window.h"
#include "platform/core/program_name.h"
#include "platform/core/scene_loader.h"

namespace eh {
namespace {

EM_JS(void, showFatal, (const char* text), {
    if (Module["ehFatal"]) Module["ehFatal"](UTF8ToString(text));
});

}  // namespace

void stopWithMessage(const std::string& reason, const std::string& for_player) {
    std::cerr << programName() << ": " << reason << '\n';
    emscripten_cancel_main_loop();
    showFatal(for_player.c_str());
}

void stopForScene(const SceneError& error) {
    stopWithMessage(error.what(),
                    "The game did not arrive whole: a part of it cannot be read. Reload the page to fetch it "
                    "again.");
}

void stopForWindow(const WindowError& error) {
    stopWithMessage(
        std::string("cannot draw in this browser: ") + error.what(),
        "This browser cannot draw the game: WebGL2 is turned off or missing. Try a current Chrome, "
        "Safari or Firefox.");
}

}  // namespace eh
