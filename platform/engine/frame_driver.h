// The one way the game is stepped: at a fixed frame time, a frame at a time, a count of frames, or until the
// clock has moved on. Headless it steps the bare engine; a window's driver overrides the step to take its
// events and draw each frame, and takes the screenshots and input that only a window has.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/outcome.h"

namespace eh {

class Engine;

class FrameDriver {
  public:
    FrameDriver(Engine& engine, double dt) : engine_(engine), dt_(dt) {}
    virtual ~FrameDriver() = default;
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    Engine& engine() const { return engine_; }
    double dt() const { return dt_; }

    void frame() { step(); }
    void frames(long count);
    // Steps frames until the game clock has moved on by `seconds`. Throws std::runtime_error when the clock
    // stands still frame after frame (a paused window), since it would never get there.
    void waitSeconds(double seconds) {
        waitUntil(seconds, [] { return false; });
    }
    // The same, ending early once `done` holds (asked before each frame); whether it did.
    bool waitUntil(double seconds, const std::function<bool()>& done);

    // Frames drawn so far; headless none are.
    virtual long framesDrawn() const { return 0; }
    // Writes the picture as it stands as a PNG; headless there is none.
    virtual Outcome screenshot(const std::string& file);
    // The player's own keys, fingers and mouse, in a scenario's words: `key NAME down|up`,
    // `pad BUTTON down|up`, `touch down|move|up FINGER X Y`, `click X Y`, `mouse X Y`. They act in the next
    // frame. Headless there is nothing to take them.
    virtual Outcome input(const std::vector<std::string>& words);
    // What only the window knows (the pause overlay, the captions, the focus); nothing for any other query.
    virtual std::optional<std::string> query(const std::string&) const { return std::nullopt; }

  protected:
    // One frame of the fixed frame time.
    virtual void step();

  private:
    Engine& engine_;
    double dt_;
};

}  // namespace eh
