// Draws the loaded scene's text labels and buttons, and the numeric keypad when it is open, with Dear ImGui's
// draw lists; turns clicks, touches and keys into presses. Part of the window library, never of a headless
// build.
#pragma once

#include <imgui/imgui.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/focus_step.h"
#include "platform/app/safe_area.h"
#include "platform/ui/twin_stick.h"

namespace eh {

class Button;
class Engine;

class WidgetPainter {
  public:
    // Loads the font into the current ImGui context; `pixel_scale` is the display's pixels per point.
    explicit WidgetPainter(float pixel_scale = 1.0f);

    // Who points: the mouse, or a finger by the id the touch screen gives it. Each holds what it went down
    // on by itself, so one thumb's tap counts whatever the other fingers do meanwhile.
    using Pointer = std::int64_t;
    static constexpr Pointer kMouse = std::numeric_limits<Pointer>::min();
    // Pointer input in window points, kept in order until the next paint acts on it.
    void pointerDown(Pointer who, float x, float y);
    void pointerUp(Pointer who, float x, float y);
    void pointerMoved(Pointer who, float x, float y);
    // The mouse left the window; a lifted finger is gone with its pointerUp.
    void mouseGone();
    // Nothing points any more, and nothing stays held: the window lost focus or the game paused.
    void pointersGone();
    // '0' to '9', '\b' for delete, '\n' for Enter, ' ' for Space.
    void keyDown(char key);
    // A desktop shortcut ("E"): presses the first shown button that carries it.
    void shortcut(std::string key);
    // Arrow keys and the D-pad: the focus steps to the nearest shown button, or keypad key, that way. A
    // menu's focus is on its first button until moved; while the player walks there is none.
    void navigate(FocusStep step);
    // The gamepad's A: presses what the focus is on; on the keypad, the first press shows the focus.
    void pressFocused();
    // The caption of what the last paint drew the focus on; empty when it showed nowhere.
    const std::string& focused() const { return focused_text_; }
    // Whether the settings gear was pressed since the last call.
    bool takeSettingsAsked() { return std::exchange(settings_asked_, false); }
    // The smallest height in points a finger can hit, for the display the window is on.
    void setFingertip(float points) { fingertip_ = points; }
    // The edges no widget may sit under; anchors are fractions of what is left.
    void setSafeArea(SafeArea safe) { safe_ = safe; }
    // Whether the last paint put a widget (a button or the keypad) under this point.
    bool covers(float x, float y) const;
    // The rectangles of the widgets the last paint put on screen, buttons, keypad and the move stick's ring,
    // in points.
    struct Rect {
        ImVec2 min, max;
    };
    std::vector<Rect> shown() const;
    // The twin stick's move stick while a thumb holds it, centre and thumb in points, drawn over the view.
    void showStick(std::optional<TouchSticks::Stick> stick, float radius) {
        stick_ = stick;
        stick_radius_ = radius;
    }

    // Between ImGui::NewFrame and ImGui::Render: acts on the input since the last paint, then draws.
    void paint(Engine& engine);

  private:
    struct Input {
        enum Kind { kDown, kUp, kMove, kGone, kAllGone, kKey, kShortcut, kNavigate, kPress } kind;
        ImVec2 at{};
        char key = 0;
        std::string shortcut;
        FocusStep step = FocusStep::kDown;
        Pointer who = kMouse;
    };
    // What a pointer went down on: a scene button or a keypad key (index into the keypad).
    struct Target {
        Button* button = nullptr;
        int key = -1;
        bool operator==(const Target&) const = default;
        explicit operator bool() const { return button || key >= 0; }
    };
    struct Area {
        Target target;
        ImVec2 min, max;
        bool contains(ImVec2 p, float grow = 0.0f) const {
            return p.x >= min.x - grow && p.x < max.x + grow && p.y >= min.y - grow && p.y < max.y + grow;
        }
        bool overlaps(const Area& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    // Where a pointer is and what it went down on.
    struct Held {
        ImVec2 at;
        Target target;
    };
    struct Layout;

    Layout layout(Engine& engine) const;
    // Lays the keypad out with keys of this size.
    static void placeKeypad(Layout& layout, float key);
    void act(Engine& engine, const Layout& layout);
    void activate(Engine& engine, const Target& target);
    void draw(Engine& engine, const Layout& layout) const;
    void drawKeypad(Engine& engine, const Layout& layout) const;
    // Whether a pointer is over the area, and whether one that went down on `target` holds it there.
    std::pair<bool, bool> pointerState(const Target& target, const Area& area) const;
    // A code the game did not take makes the keypad's display flash red as it goes, and buzzes.
    void noticeRefusal(Engine& engine);
    bool flashing() const;
    // Where the move stick's ring is drawn, while a thumb holds it.
    ImVec2 stickCentre(const SafeArea& safe, Vec2 size) const;
    // What the arrows can reach: the keypad's keys, else the buttons of a screen where nobody walks.
    std::vector<const Area*> focusable(Engine& engine, const Layout& layout) const;
    const Area* focusedArea(Engine& engine, const Layout& layout) const;
    void moveFocus(Engine& engine, const Layout& layout, FocusStep step);
    void drawFocus(Engine& engine, const Layout& layout);

    ImFont* font_ = nullptr;
    std::vector<Input> input_;
    // Every pointer over the window: the mouse while it is in, each finger while it is down.
    std::map<Pointer, Held> pointers_;
    // Like the held targets, only compared with the targets of a layout.
    Target focus_;
    std::string focused_text_;
    int refusals_seen_ = 0;
    double flash_until_ = 0.0;
    float fingertip_ = 44.0f;
    SafeArea safe_;
    std::vector<Area> last_areas_;
    ImVec2 last_size_{};
    std::optional<TouchSticks::Stick> stick_;
    float stick_radius_ = 0.0f;
    bool settings_asked_ = false;
};

}  // namespace eh
