#include "platform/engine/frame_driver.h"

#include <stdexcept>

#include "platform/engine/engine.h"

namespace eh {

void FrameDriver::frames(long count) {
    for (long i = 0; i < count; ++i) frame();
}

bool FrameDriver::waitUntil(double seconds, const std::function<bool()>& done) {
    double until = engine_.time() + seconds;
    // The first frame of a run does not move the clock, so count on the clock and not on frames.
    int still = 0;
    while (!done()) {
        if (engine_.time() >= until - 1e-9) return false;
        double before = engine_.time();
        frame();
        // The first frame of a run does not move the clock either, so only a run of still frames counts.
        still = engine_.time() == before ? still + 1 : 0;
        if (still > 10) throw std::runtime_error("the game clock stands still: is the game paused?");
    }
    return true;
}

Outcome FrameDriver::screenshot(const std::string&) {
    return Outcome::failed("screenshot needs the window (--window)");
}

Outcome FrameDriver::input(const std::vector<std::string>& words) {
    return Outcome::failed(words.at(0) + " needs the window (--window)");
}

void FrameDriver::step() {
    engine_.frame(dt_);
}

}  // namespace eh
