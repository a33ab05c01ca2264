// escape-house in a web page: the window on the page's canvas, the scenes and the font packed with it, the
// escape count kept in the browser's IndexedDB (mounted at XDG_DATA_HOME by web/page.js).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/web_questions.h"
#include "app/window_driver.h"
#include "game/game.h"
#include "game/sounds.h"
#include "platform/app/browser_loop.h"
#include "platform/app/browser_web_opener.h"
#include "platform/app/page_message.h"
#include "platform/app/window.h"
#include "platform/audio/audio_device.h"
#include "platform/core/program_name.h"
#include "platform/core/scene_loader.h"
#include "platform/store/data_dir.h"
#include "tools/scenario/scenario.h"

namespace {

// The scenario runner's own frame time, for a hook's line that steps frames.
constexpr double kHookFrame = 1.0 / 60.0;

// Everything lives as long as the page: main returns while the browser runs the frames.
struct Page {
    Game* game = nullptr;
    eh::Window* window = nullptr;
    WindowDriver* driver = nullptr;
};

Page page;

}  // namespace

// The page's hook (window.escapeHouse in web/page.js), for its tests and its own scripts.
extern "C" {

// Runs one line of a scenario on the game as it stands (`print player.position`, `store escapes 3`): what it
// printed, or where it failed.
EMSCRIPTEN_KEEPALIVE const char* eh_run(const char* line) {
    static std::string said;
    if (!page.driver) return "the game has not started";
    std::ostringstream out;
    std::istringstream script(line);
    ScenarioRunner(*page.game, *page.driver, out).run(script, "hook");
    said = out.str();
    return said.c_str();
}

EMSCRIPTEN_KEEPALIVE double eh_frames() {
    return static_cast<double>(eh::framesShownInBrowser());
}

EMSCRIPTEN_KEEPALIVE void eh_set_away(int away) {
    eh::setPageAway(away != 0);
}
}

int main() {
    eh::setProgramName(std::string(kGameName));
    std::filesystem::path data = eh::dataDirectory({}, kGameName);
    std::unique_ptr<eh::Store> store =
        data.empty() ? eh::Store::inMemory() : eh::Store::open(eh::storeFile(data), std::cerr);
    page.game = new Game("/scenes", std::move(store), std::make_unique<eh::BrowserWebOpener>(), std::cerr);
    try {
        page.game->engine().load("splash");
        answerPageQuestions(page.game->engine());
        double width = 0, height = 0;
        emscripten_get_element_css_size("#canvas", &width, &height);
        page.window = new eh::Window(std::string(kWindowTitle), std::max(160, static_cast<int>(width)),
                                     std::max(160, static_cast<int>(height)));
        page.game->engine().audio().setOutput(eh::openSoundDevice(eh::gameSounds(), std::cerr));
        page.window->keepSettingsIn(page.game->engine().store(), std::cerr);
        page.driver = new WindowDriver(*page.window, page.game->engine(), kHookFrame);
        eh::runInBrowser(*page.window, page.game->engine());
        return 0;
    } catch (const eh::WindowError& e) {
        eh::stopForWindow(e);
    } catch (const eh::SceneError& e) {
        eh::stopForScene(e);
    }
    return 1;
}
