#include "platform/app/browser_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/app/browser_frames.h"
#include "platform/app/page_message.h"
#include "platform/app/window.h"
#include "platform/core/scene_loader.h"

namespace eh {
namespace {

// A slow frame (the browser busy elsewhere) must not leap the game over the time it took.
constexpr double kLongestFrame = 0.25;

struct Loop {
    Window* window = nullptr;
    Engine* engine = nullptr;
    double last_ms = 0.0;
    long shown = 0;
    bool away = false;
};

Loop loop;

void frame() {
    double now = emscripten_get_now();
    double dt = loop.window->paused() ? 0.0 : std::min((now - loop.last_ms) / 1000.0, kLongestFrame);
    loop.last_ms = now;
    // A page is not quit from inside: the player closes the tab.
    try {
        loop.window->step(*loop.engine, dt);
    } catch (const SceneError& e) {
        stopForScene(e);
        return;
    }
    ++loop.shown;
    frameShown(now);
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    setPageAway(event->hidden);
    return EM_FALSE;
}

}  // namespace

void runInBrowser(Window& window, Engine& engine) {
    loop.window = &window;
    loop.engine = &engine;
    loop.last_ms = emscripten_get_now();
    frameTheWindow(window);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop(frame, 0, false);
}

void setPageAway(bool away) {
    if (!loop.window || away == loop.away) return;
    loop.away = away;
    loop.window->setAway(away);
    if (away) {
        // One more frame of no time, which holds the sounds for the pause, then none until the page is back.
        frame();
        emscripten_pause_main_loop();
    } else {
        loop.last_ms = emscripten_get_now();
        emscripten_resume_main_loop();
    }
}

long framesShownInBrowser() {
    return loop.shown;
}

}  // namespace eh
