// The player's hands on desktop and phone: keys, mouse, game controllers and fingers, gathered from SDL
// events and handed once a frame to the scene's twin stick and to the widgets.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>

#include "platform/app/settings.h"
#include "platform/core/math.h"
#include "platform/engine/stick_driver.h"
#include "platform/ui/twin_stick.h"

namespace eh {

class Engine;
class WidgetPainter;

class PlayerInput {
  public:
    PlayerInput(SDL_Window* window, WidgetPainter& painter);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // What an event asks of the window beyond the game's own input.
    enum class Request { kNone, kPause, kCaptions };
    Request handle(const SDL_Event& event);
    // Once a frame, before the game's frame: walking and looking for the shown twin stick, the pointer's
    // capture, and the move stick for the painter to draw.
    void apply(Engine& engine, double dt);
    // The window lost focus or the game paused: nothing stays held, and the pointer goes free.
    void letGo();
    // How the view turns and which half of the screen walks.
    void useSettings(const Settings& settings);
    // The window changed size (a phone turned): fingers still down keep what they hold.
    void resized();
    // The last apply found the player walking about: on the twin stick, not at the keypad, not pinned in a
    // hiding place.
    bool walking() const { return walking_; }

  private:
    Vec2 keyMove() const;
    Vec2 point(float fraction_x, float fraction_y) const;
    void capture(bool on);

    SDL_Window* window_;
    WidgetPainter& painter_;
    TouchSticks sticks_;
    StickDriver driver_;
    std::set<SDL_Keycode> held_;
    // Fingers that went down on a widget rather than on the sticks.
    std::set<SDL_FingerID> widget_fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    Vec2 pad_move_{0.0f}, pad_look_{0.0f};
    Vec2 mouse_look_{0.0f};
    float look_scale_ = 1.0f;
    bool invert_look_ = false;
    bool playing_ = false;
    bool walking_ = false;
    bool captured_ = false;
    // The window's size in points when the fingers down were last placed.
    int width_ = 0, height_ = 0;
};

}  // namespace eh
