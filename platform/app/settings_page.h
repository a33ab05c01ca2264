// The settings page over the stopped game, opened from the pause overlay or the menu's gear: rows of
// settings, each changed at once by the mouse, a finger, the keys or a gamepad.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/app/focus_step.h"
#include "platform/app/press_hold.h"
#include "platform/app/safe_area.h"
#include "platform/app/settings.h"
#include "platform/core/math.h"

namespace eh {

class SettingsPage {
  public:
    // The rows only some devices have.
    struct Offers {
        bool picture = false;
        bool vibration = false;
    };
    enum class Result { kNone, kChanged, kBack };

    bool shown() const { return shown_; }
    // Opens with the focus on the first row.
    void show(Offers offers);
    void hide() { shown_ = false; }

    // An event while the page shows, in a window `size` points big: a setting changed in `settings`, or the
    // player went back. `captions_on` is whether captions show now, which a press on their row turns over.
    Result handle(const SDL_Event& event, Vec2 size, Settings& settings, bool captions_on);
    // Between ImGui::NewFrame and ImGui::Render.
    void paint(const Settings& settings, bool captions_on) const;
    // Where its controls are in a window `size` points big, while the page shows.
    std::vector<std::pair<Vec2, Vec2>> controlsShown(Vec2 size) const;
    // The edges the page keeps out of.
    void setSafeArea(SafeArea safe) { safe_ = safe; }
    // The focused control's words as they would be drawn.
    std::string focused(const Settings& settings, bool captions_on) const;

  private:
    enum class Control {
        kNone,
        kSlower,
        kFaster,
        kInvert,
        kLeftHanded,
        kQuieter,
        kLouder,
        kPicture,
        kVibration,
        kCaptions,
        kBack
    };
    struct Area {
        Control control;
        Vec2 min, max;
        // Its place among the others for the arrows: rows well apart, the steps at either side of a row's
        // middle, the second column beyond the first.
        Vec2 grid{0.0f};
        bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    };
    // A row: its words' place, and the controls in it (one across the whole row, or a step at each end).
    struct Row {
        Area area;
        std::vector<Area> controls;
    };
    // The words a row shows, by its first control.
    static std::string rowWords(Control first, const Settings& settings, bool captions_on);
    std::vector<Row> layout(Vec2 size) const;
    std::vector<Area> controls(Vec2 size) const;
    Control at(Vec2 p, Vec2 size) const;
    Control focusedControl(Vec2 size) const;
    Result apply(Control control, Settings& settings, bool captions_on) const;
    void step(FocusStep step, Vec2 size);

    bool shown_ = false;
    Offers offers_;
    std::size_t focus_ = 0;
    PressHold<Control> press_;
    SafeArea safe_;
};

}  // namespace eh
