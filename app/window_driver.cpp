#include "app/window_driver.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "platform/app/window.h"

namespace {

// stof stops at the first character it cannot use, so the count is compared with the word's
// length: "0.5x" uses 3 of 4 characters and is refused. A word with no number makes stof throw,
// which also ends as nullopt.
std::optional<float> fraction(const std::string& word) {
    try {
        std::size_t used = 0;
        float f = std::stof(word, &used);
        if (used != word.size() || f < 0.0f || f > 1.0f) return std::nullopt;
        return f;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Keys by the names a scenario writes: letters and digits as themselves, and a few by name.
SDL_Keycode keyNamed(const std::string& name) {
    if (name == "enter") return SDLK_RETURN;
    if (name == "backspace") return SDLK_BACKSPACE;
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "space") return SDLK_SPACE;
    if (name == "up") return SDLK_UP;
    if (name == "down") return SDLK_DOWN;
    if (name == "left") return SDLK_LEFT;
    if (name == "right") return SDLK_RIGHT;
    // SDL's keycodes for lowercase letters and digits equal their character codes, so a cast is
    // enough. Uppercase letters are not accepted.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<SDL_Keycode>(name[0]);
    return SDLK_UNKNOWN;
}

// Gamepad buttons by the names a scenario writes.
SDL_GameControllerButton padButtonNamed(const std::string& name) {
    if (name == "a") return SDL_CONTROLLER_BUTTON_A;
    if (name == "b") return SDL_CONTROLLER_BUTTON_B;
    if (name == "x") return SDL_CONTROLLER_BUTTON_X;
    if (name == "start") return SDL_CONTROLLER_BUTTON_START;
    if (name == "up") return SDL_CONTROLLER_BUTTON_DPAD_UP;
    if (name == "down") return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    if (name == "left") return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    if (name == "right") return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += (all.empty() ? "" : " / ") + l;
    return all.empty() ? "none" : all;
}

// SDL_PushEvent returns 1 only when the event was queued; a filtered event gives 0 and an error a
// negative number. SDL copies the event, so the caller may reuse e.
std::string push(SDL_Event& e) {
    return SDL_PushEvent(&e) == 1 ? "" : std::string("SDL took no event: ") + SDL_GetError();
}

}  // namespace

std::string WindowDriver::screenshot(const std::string& file) {
    return window_.writeScreenshot(engine(), file) ? "" : "cannot write the screenshot " + file;
}

std::optional<std::string> WindowDriver::query(const std::string& q) const {
    eh::Engine& e = engine();
    if (q == "paused") return window_.pauseShown() ? "true" : "false";
    if (q == "captions") return window_.captionsOn(e) ? "on" : "off";
    if (q == "caption") return joined(window_.captions(e));
    if (q == "widgets") {
        std::ostringstream out;
        for (auto& [min, max] : window_.widgetsShown(e))
            out << (out.tellp() > 0 ? " / " : "") << min.x << ' ' << min.y << ' ' << max.x << ' ' << max.y;
        return out.tellp() > 0 ? out.str() : "none";
    }
    if (q == "focus") {
        std::string f = window_.focused(e);
        return f.empty() ? "none" : f;
    }
    return std::nullopt;
}

// Words are indexed without checking their count, so the caller must pass as many as the command
// needs. A first word other than key, pad, touch or mouse falls through to the click at the end.
std::string WindowDriver::input(const std::vector<std::string>& w) {
    SDL_Event e{};
    if (w[0] == "key") {
        if (w[2] != "down" && w[2] != "up") return "usage: key NAME down|up";
        SDL_Keycode k = keyNamed(w[1]);
        if (k == SDLK_UNKNOWN) return "unknown key " + w[1];
        e.type = w[2] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_.sdlWindow());
        e.key.state = w[2] == "down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        return push(e);
    }
    if (w[0] == "pad") {
        if (w[2] != "down" && w[2] != "up") return "usage: pad BUTTON down|up";
        SDL_GameControllerButton b = padButtonNamed(w[1]);
        if (b == SDL_CONTROLLER_BUTTON_INVALID) return "unknown gamepad button " + w[1];
        // No device behind it: the game reads its pads' buttons from the events alone.
        e.type = w[2] == "down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 0;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = w[2] == "down" ? SDL_PRESSED : SDL_RELEASED;
        return push(e);
    }
    if (w[0] == "touch") {
        if (w[1] != "down" && w[1] != "move" && w[1] != "up")
            return "usage: touch down|move|up FINGER X Y  (X and Y as fractions of the window)";
        auto x = fraction(w[3]), y = fraction(w[4]);
        if (!x || !y) return "touch needs X and Y between 0 and 1";
        e.type = w[1] == "down" ? SDL_FINGERDOWN : w[1] == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        SDL_FingerID finger = 0;
        // from_chars stops quietly at the first non-digit, so "1.5" would read as 1; comparing end
        // with the word's end refuses it.
        auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), finger);
        if (ec != std::errc{} || end != w[2].data() + w[2].size())
            return "touch needs a whole number as FINGER";
        e.tfinger.fingerId = finger;
        // SDL's finger positions are fractions of the window, so these stay unscaled, unlike the
        // mouse positions below.
        e.tfinger.x = *x;
        e.tfinger.y = *y;
        e.tfinger.pressure = 1.0f;
        return push(e);
    }
    auto x = fraction(w[1]), y = fraction(w[2]);
    if (!x || !y) return w[0] + " needs X and Y between 0 and 1";
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.sdlWindow(), &width, &height);
    // Scales to window coordinates, dropping the remainder: 0.25 of a window 1280 wide is 320.
    auto px = static_cast<Sint32>(*x * static_cast<float>(width));
    auto py = static_cast<Sint32>(*y * static_cast<float>(height));
    if (w[0] == "mouse") {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_.sdlWindow());
        e.motion.x = px;
        e.motion.y = py;
        // Travel is measured from the previous mouse line, starting at 0: after x 100, a move to
        // 320 gives xrel 220. A click leaves the remembered position alone.
        e.motion.xrel = px - mouse_x_;
        e.motion.yrel = py - mouse_y_;
        mouse_x_ = px;
        mouse_y_ = py;
        return push(e);
    }
    // Press and release are queued together, so a click needs no frame between them. If the press
    // is not taken, the release is not sent.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e = {};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window_.sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = px;
        e.button.y = py;
        if (std::string problem = push(e); !problem.empty()) return problem;
    }
    return {};
}

// Counts only the steps for which the window returns true; framesDrawn reports the total.
void WindowDriver::step() {
    if (window_.step(engine(), dt())) ++drawn_;
}
