// What a player does and sees on screen, for the bots: the twin stick, the shown buttons and their captions,
// the numeric keyboard. Nothing here touches the game's own state.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/stick_driver.h"
#include "platform/ui/twin_stick.h"

namespace eh {
class Button;
class Engine;
}  // namespace eh

class PlayerHands {
  public:
    explicit PlayerHands(eh::Engine& engine) : engine_(engine) {}

    // The thumb on the move stick (x right, y forward) and a drag that turns the view by `turn` degrees,
    // for the next frame. Takes nothing while no stick shows (the house's held-back start, a catch).
    bool stick(eh::Vec2 move, float turn = 0.0f);
    // Touches the button if it shows; it acts in the next frame.
    bool press(const std::string& name);
    // The buttons on screen now, in scene order.
    std::vector<eh::Button*> shownButtons() const;
    // The caption of the named button while it shows, else empty.
    std::string caption(const std::string& name) const;

  private:
    eh::Engine& engine_;
    eh::StickDriver driver_;
    bool idle_ = false;
};
