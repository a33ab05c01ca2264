// The pause overlay over the stopped game: Resume, the captions' switch, the way to the settings and Quit,
// chosen with the mouse, a finger, the keys or a gamepad; and, on touch screens, the small button in a corner
// that opens it.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/focus_step.h"
#include "platform/app/press_hold.h"
#include "platform/app/safe_area.h"
#include "platform/core/math.h"

namespace eh {

class PauseMenu {
  public:
    enum class Choice { kNone, kResume, kCaptions, kSettings, kQuit };

    bool shown() const { return shown_; }
    // The edges the overlay and the corner button keep out of.
    void setSafeArea(SafeArea safe) { safe_ = safe; }
    // Where the corner button is in a window `size` points big, while it shows on a touch screen.
    std::optional<std::pair<Vec2, Vec2>> cornerShown(Vec2 size) const;
    // Opens with the focus on Resume.
    void show();
    void hide() { shown_ = false; }

    // An event while the overlay shows, in a window `size` points big: what the player chose, if anything.
    Choice handle(const SDL_Event& event, Vec2 size);
    // A finger on the corner button while the overlay is closed: true when the event was the corner's to
    // take; `opens` once the finger lifts over it. Other fingers, on the sticks or on other buttons, go on
    // to the game.
    bool cornerTakes(const SDL_Event& event, Vec2 size, bool& opens);

    // Between ImGui::NewFrame and ImGui::Render: the overlay, or the corner button on a touch screen.
    void paint(bool captions_on);
    // The focused choice's words as the last paint drew them.
    std::string focused(bool captions_on) const;

  private:
    struct Item {
        Choice choice;
        Vec2 min, max;
        bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    };
    std::vector<Item> layout(Vec2 size) const;
    Item corner(Vec2 size) const;
    // What is under a press or lift at `p`, or kNone.
    Choice at(Vec2 p, Vec2 size) const;
    void step(FocusStep step, Vec2 size);

    bool shown_ = false;
    std::size_t focus_ = 0;
    PressHold<Choice> press_;
    // The corner button's finger while the overlay is closed.
    PressHold<bool> corner_press_;
    // Fingers have touched the window: it is a touch screen, which has no Escape key.
    bool touch_ = false;
    SafeArea safe_;
};

}  // namespace eh
