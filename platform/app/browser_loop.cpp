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
    // Out of sight, and without a GL context to draw with: either keeps the game standing still.
    bool hidden = false;
    bool lost = false;
    bool away = false;
};

Loop loop;

// The lost context's objects went with it: emscripten forgets their names, so that dropping them later
// touches nothing of the context that comes back.
EM_JS(void, forgetGlObjects, (), {
    [
        GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures, GL.shaders, GL.vaos,
        GL.queries, GL.samplers, GL.transformFeedbacks, GL.syncs
    ]
        .forEach(function(names) {
            if (names) names.fill(null);
        });
});

// The page's safe edges (web/page.js), in CSS pixels, which are the window's points.
EM_JS(void, readSafeArea, (float* edges), {
    var insets = Module["ehSafeArea"] ? Module["ehSafeArea"]() : [ 0, 0, 0, 0 ];
    for (var i = 0; i < 4; ++i) HEAPF32[(edges >> 2) + i] = insets[i];
});

// The time between frames, for what the first frames need not wait for.
void afterFrame(void*) {
    try {
        loop.window->betweenFrames(*loop.engine);
    } catch (const WindowError& e) {
        stopForWindow(e);
    }
}

void frame() {
    float edges[4] = {};
    readSafeArea(edges);
    loop.window->setSafeArea({edges[0], edges[1], edges[2], edges[3]});
    double now = emscripten_get_now();
    double dt = loop.window->paused() ? 0.0 : std::min((now - loop.last_ms) / 1000.0, kLongestFrame);
    loop.last_ms = now;
    // A page is not quit from inside: the player closes the tab.
    try {
        loop.window->step(*loop.engine, dt);
    } catch (const SceneError& e) {
        stopForScene(e);
        return;
    } catch (const WindowError& e) {
        stopForWindow(e);
        return;
    }
    ++loop.shown;
    // Once the frame is on its way to the screen, not before.
    emscripten_async_call(afterFrame, nullptr, 0);
    frameShown(now);
}

// Away, the game is neither stepped nor drawn, and it comes back to the pause overlay.
void beAway() {
    bool away = loop.hidden || loop.lost;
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

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    setPageAway(event->hidden);
    return EM_FALSE;
}

// True asks the browser to give the context back once it can.
EM_BOOL contextLost(int, const void*, void*) {
    forgetGlObjects();
    loop.lost = true;
    beAway();
    return EM_TRUE;
}

EM_BOOL contextRestored(int, const void*, void*) {
    if (Outcome made = loop.window->rebuildGpu(); !made) {
        stopWithMessage(made.why(),
                        "The game cannot draw again after the browser took its drawing away. "
                        "Reload the page; your escapes are kept.");
        return EM_TRUE;
    }
    loop.lost = false;
    beAway();
    return EM_TRUE;
}

}  // namespace

void runInBrowser(Window& window, Engine& engine) {
    loop.window = &window;
    loop.engine = &engine;
    loop.last_ms = emscripten_get_now();
    frameTheWindow(window);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, contextRestored);
    emscripten_set_main_loop(frame, 0, false);
}

void setPageAway(bool away) {
    loop.hidden = away;
    beAway();
}

long framesShownInBrowser() {
    return loop.shown;
}

}  // namespace eh
