// The scenario runner's frames through the window: the events a scenario queues, the game's frame, the
// drawing. The desktop's --window runs and the page's test hook step the game through it.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/frame_driver.h"

namespace eh {
class Window;
}

class WindowDriver : public eh::FrameDriver {
  public:
    WindowDriver(eh::Window& window, eh::Engine& engine, double dt)
        : FrameDriver(engine, dt), window_(window) {}

    long framesDrawn() const override { return drawn_; }
    eh::Outcome screenshot(const std::string& file) override;
    std::optional<std::string> query(const std::string& q) const override;
    // The events go into SDL's queue, as the player's would, and act in the next frame. The words come as the
    // scenario's command table has them: `key` and `pad` with two after it, `touch` with four, the mouse's
    // with two.
    eh::Outcome input(const std::vector<std::string>& words) override;

  protected:
    void step() override;

  private:
    eh::Window& window_;
    // Where the last `mouse` left the pointer, for the motion's travel.
    Sint32 mouse_x_ = 0, mouse_y_ = 0;
    long drawn_ = 0;
};
