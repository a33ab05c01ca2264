#include "platform/app/player_input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/app/widget_painter.h"
#include "platform/engine/engine.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigidbody.h"

namespace eh {

namespace {

// Degrees the view turns for a pixel of mouse travel.
constexpr float kMouseDegrees = 0.15f;
// Degrees a second at a full tilt of the right stick.
constexpr float kPadLookSpeed = 140.0f;
// Tilts below this fraction are the stick's own slack.
constexpr float kPadDeadZone = 0.2f;

// Rescales what lies beyond the dead zone so that motion starts from 0 at its edge instead of
// jumping to 0.2: a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The clamp is for -32768, which
// would come out just past -1.
float padAxis(Sint16 value) {
    float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kPadDeadZone) return 0.0f;
    return (v - std::copysign(kPadDeadZone, v)) / (1.0f - kPadDeadZone);
}

// Shortens only, so a half tilt stays a half tilt, and a zero vector is never divided by its
// length.
Vec2 clampLength(Vec2 v) {
    float l = glm::length(v);
    return l > 1.0f ? v / l : v;
}

std::optional<FocusStep> arrowStep(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return FocusStep::kUp;
        case SDLK_DOWN:
            return FocusStep::kDown;
        case SDLK_LEFT:
            return FocusStep::kLeft;
        case SDLK_RIGHT:
            return FocusStep::kRight;
        default:
            return std::nullopt;
    }
}

std::optional<FocusStep> padStep(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return FocusStep::kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return FocusStep::kDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return FocusStep::kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return FocusStep::kRight;
        default:
            return std::nullopt;
    }
}

// A player pinned in place (hiding, caught) has nowhere to walk to.
bool pinned(const TwinStick& stick) {
    // A player without a Rigidbody counts as free to walk.
    auto* body = stick.player->object().get<Rigidbody>();
    return body && body->isKinematic();
}

}  // namespace

PlayerInput::PlayerInput(SDL_Window* window, WidgetPainter& painter) : window_(window), painter_(painter) {
    SDL_GetWindowSize(window_, &width_, &height_);
}

PlayerInput::~PlayerInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// SDL gives finger positions as fractions of the window, while the painter and sticks work in
// window coordinates: 0.5 across a window 800 wide is 400.
Vec2 PlayerInput::point(float fraction_x, float fraction_y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {fraction_x * static_cast<float>(w), fraction_y * static_cast<float>(h)};
}

void PlayerInput::capture(bool on) {
    if (on == captured_) return;
    captured_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    if (!on) mouse_look_ = Vec2{0.0f};
}

void PlayerInput::letGo() {
    held_.clear();
    sticks_.clear();
    widget_fingers_.clear();
    pad_move_ = pad_look_ = mouse_look_ = Vec2{0.0f};
    painter_.pointersGone();
    capture(false);
}

void PlayerInput::useSettings(const Settings& settings) {
    look_scale_ = static_cast<float>(settings.look_speed) / 100.0f;
    invert_look_ = settings.invert_look;
    sticks_.setLeftHanded(settings.left_handed);
}

void PlayerInput::resized() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The browser also reports a new drawing buffer (fewer pixels for slow frames) as a resize; fingers keep
    // their points then, and finding them again would throw away the push of their next move.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    // A finger held while the phone turns is the same finger at new window points: no drag.
    sticks_.rebase();
}

PlayerInput::Request PlayerInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE && !e.key.repeat) return Request::kPause;
            if (k == SDLK_c && !e.key.repeat) return Request::kCaptions;
            // Off the twin stick (menus, the keypad) the arrows move the focus, and walk nobody away.
            if (auto step = arrowStep(k); step && !playing_) {
                painter_.navigate(*step);
                break;
            }
            held_.insert(k);
            if (k == SDLK_BACKSPACE) painter_.keyDown('\b');
            // Holding a key must not press a button over and over.
            if (e.key.repeat) break;
            if (k >= SDLK_0 && k <= SDLK_9) painter_.keyDown(static_cast<char>('0' + (k - SDLK_0)));
            if (k >= SDLK_KP_1 && k <= SDLK_KP_9) painter_.keyDown(static_cast<char>('1' + (k - SDLK_KP_1)));
            if (k == SDLK_KP_0) painter_.keyDown('0');
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) painter_.keyDown('\n');
            if (k == SDLK_SPACE) painter_.keyDown(' ');
            if (k == SDLK_e) painter_.shortcut("E");
            if (k == SDLK_f) painter_.shortcut("F");
            break;
        }
        case SDL_KEYUP:
            held_.erase(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // A captured pointer has no place on screen.
            if (captured_) break;
            float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                painter_.pointerDown(WidgetPainter::kMouse, x, y);
            else
                painter_.pointerUp(WidgetPainter::kMouse, x, y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (captured_)
                mouse_look_ += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)} *
                               kMouseDegrees;
            else
                painter_.pointerMoved(WidgetPainter::kMouse, static_cast<float>(e.motion.x),
                                      static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN: {
            Vec2 p = point(e.tfinger.x, e.tfinger.y);
            if (!playing_ || painter_.covers(p.x, p.y)) {
                widget_fingers_.insert(e.tfinger.fingerId);
                painter_.pointerDown(e.tfinger.fingerId, p.x, p.y);
            } else {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                sticks_.down(e.tfinger.fingerId, p, static_cast<float>(w));
            }
            break;
        }
        case SDL_FINGERMOTION: {
            Vec2 p = point(e.tfinger.x, e.tfinger.y);
            if (widget_fingers_.contains(e.tfinger.fingerId))
                painter_.pointerMoved(e.tfinger.fingerId, p.x, p.y);
            else
                sticks_.moved(e.tfinger.fingerId, p);
            break;
        }
        case SDL_FINGERUP: {
            Vec2 p = point(e.tfinger.x, e.tfinger.y);
            if (widget_fingers_.erase(e.tfinger.fingerId)) painter_.pointerUp(e.tfinger.fingerId, p.x, p.y);
            sticks_.up(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                pad_move_ = pad_look_ = Vec2{0.0f};
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float v = padAxis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad_move_.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad_move_.y = -v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) pad_look_.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) pad_look_.y = v;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            // Read from the event alone, never from the device, so that a pushed event acts as a pad's.
            auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            if (button == SDL_CONTROLLER_BUTTON_START) return Request::kPause;
            if (auto step = padStep(button); step && !playing_) painter_.navigate(*step);
            if (button == SDL_CONTROLLER_BUTTON_A) {
                if (playing_)
                    painter_.shortcut("E");
                else
                    painter_.pressFocused();
            }
            if (button == SDL_CONTROLLER_BUTTON_X) painter_.shortcut("F");
            break;
        }
        default:
            break;
    }
    return Request::kNone;
}

Vec2 PlayerInput::keyMove() const {
    auto down = [&](SDL_Keycode a, SDL_Keycode b) {
        return held_.contains(a) || held_.contains(b) ? 1.0f : 0.0f;
    };
    return {down(SDLK_d, SDLK_RIGHT) - down(SDLK_a, SDLK_LEFT),
            down(SDLK_w, SDLK_UP) - down(SDLK_s, SDLK_DOWN)};
}

void PlayerInput::apply(Engine& engine, double dt) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float unit = static_cast<float>(std::min(w, h)) / 100.0f;
    TwinStick* shown = shownTwinStick(engine.scene());
    float radius = shown ? shown->radius * unit : 0.0f;

    Vec2 move = clampLength(keyMove() + pad_move_ + sticks_.move(radius));
    Vec2 drag = sticks_.takeDrag();
    Vec2 look = std::exchange(mouse_look_, Vec2{0.0f}) + pad_look_ * (kPadLookSpeed * static_cast<float>(dt));
    if (shown && unit > 0.0f) look += drag * (shown->lookDegrees / (100.0f * unit));
    look *= look_scale_;
    if (invert_look_) look.y = -look.y;
    // At the keypad the hands are on its keys (W, A, S and D among them): nobody walks away from it.
    bool keypad = engine.keyboard().isOpen();
    if (keypad) move = look = Vec2{0.0f};
    TwinStick* took = driver_.drive(engine.scene(), move, look);

    // Playing: the view is there to look around in. The keypad wants the pointer back.
    bool playing = took && !keypad;
    playing_ = playing;
    walking_ = playing && !pinned(*took);
    if (!playing) sticks_.clear();
    capture(playing && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS));
    painter_.showStick(playing ? sticks_.stick() : std::nullopt, radius);
}

}  // namespace eh
