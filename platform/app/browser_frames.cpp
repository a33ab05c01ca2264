#include "platform/app/browser_frames.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <optional>

#include "platform/app/draw_scale.h"
#include "platform/app/picture_choice.h"
#include "platform/app/window.h"

namespace eh {
namespace {

// Frames drawn after the last event of a pause, so the overlay settles (a press shows on the frame after).
constexpr int kSettleFrames = 2;

struct Frames {
    Window* window = nullptr;
    double last_ms = 0;
    DrawScale scale;
    // Held at full resolution, whatever the frames' speed: for a test that counts the canvas's pixels.
    bool scale_held = false;
    // The player's lower or full resolution, whatever the frames' speed.
    std::optional<double> chosen;
    int quiet = 0;
    bool stopped = false;
};

Frames& frames() {
    static Frames f;
    return f;
}

// SDL sizes the canvas's drawing buffer by the pixel ratio, which web/pixel_ratio.js multiplies by this.
EM_JS(void, applyDrawScale, (double factor), {
    Module["drawScale"] = factor;
    window.dispatchEvent(new Event("resize"));
});

// Any event wakes a stopped loop; not the marker SDL queues at each poll of its own.
int wake(void*, SDL_Event* event) {
    if (event && event->type == SDL_POLLSENTINEL) return 1;
    Frames& f = frames();
    f.quiet = 0;
    if (f.stopped) {
        f.stopped = false;
        // The time stood still says nothing of the device's speed.
        f.last_ms = 0;
        emscripten_resume_main_loop();
    }
    return 1;
}

}  // namespace

bool pictureChoosable() {
    return true;
}

void choosePicture(Settings::Picture picture) {
    Frames& f = frames();
    f.chosen.reset();
    if (picture == Settings::Picture::kLow) f.chosen = DrawScale::kLowest;
    if (picture == Settings::Picture::kFull) f.chosen = 1.0;
    // Automatic starts afresh at full resolution and judges the frames from there.
    f.scale = DrawScale{};
    applyDrawScale(f.chosen.value_or(f.scale.factor()));
}

void frameTheWindow(Window& window) {
    frames().window = &window;
    SDL_AddEventWatch(wake, nullptr);
}

void frameShown(double now_ms) {
    Frames& f = frames();
    bool judged = !f.scale_held && !f.chosen && f.last_ms > 0;
    if (judged && f.scale.frameShown((now_ms - f.last_ms) / 1000.0)) applyDrawScale(f.scale.factor());
    f.last_ms = now_ms;
    // A paused game looks the same until something happens: no frames until then.
    if (f.window->paused() && ++f.quiet >= kSettleFrames) {
        f.stopped = true;
        emscripten_pause_main_loop();
    }
}

}  // namespace eh

extern "C" {

EMSCRIPTEN_KEEPALIVE void eh_web_pause() {
    if (eh::Window* w = eh::frames().window) w->pause();
    eh::wake(nullptr, nullptr);
}

EMSCRIPTEN_KEEPALIVE double eh_web_draw_scale() {
    const eh::Frames& f = eh::frames();
    return f.chosen.value_or(f.scale.factor());
}

// Holding starts the scale afresh at full resolution; letting go judges the frames from then on.
EMSCRIPTEN_KEEPALIVE void eh_web_hold_draw_scale(int held) {
    eh::Frames& f = eh::frames();
    f.scale_held = held != 0;
    if (!f.scale_held) return;
    f.scale = eh::DrawScale{};
    eh::applyDrawScale(f.chosen.value_or(f.scale.factor()));
}

}  // extern "C"
