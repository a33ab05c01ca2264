#include "app/windowed.h"

#include <SDL.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/scenario.h"
#include "platform/app/window.h"
#include "platform/audio/audio_device.h"

namespace {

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
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<SDL_Keycode>(name[0]);
    return SDLK_UNKNOWN;
}

// Every frame goes through the window: the events a scenario queued, the game's frame, the drawing.
class WindowHost : public ScenarioHost {
public:
    explicit WindowHost(eh::Window& window) : window_(window) {}

    void frame(eh::Engine& engine, double dt) override { window_.step(engine, dt); }

    std::string screenshot(eh::Engine& engine, const std::string& file) override {
        return window_.writeScreenshot(engine, file) ? "" : "cannot write the screenshot " + file;
    }

    // The events go into SDL's queue, as the player's would, and act in the next frame.
    std::string input(const std::vector<std::string>& w) override {
        SDL_Event e{};
        if (w[0] == "key") {
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) return "usage: key NAME down|up";
            SDL_Keycode k = keyNamed(w[1]);
            if (k == SDLK_UNKNOWN) return "unknown key " + w[1];
            e.type = w[2] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = SDL_GetWindowID(window_.sdlWindow());
            e.key.state = w[2] == "down" ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = k;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
            return push(e);
        }
        if (w[0] == "touch") {
            if (w.size() != 5 || (w[1] != "down" && w[1] != "move" && w[1] != "up"))
                return "usage: touch down|move|up FINGER X Y  (X and Y as fractions of the window)";
            auto x = fraction(w[3]), y = fraction(w[4]);
            if (!x || !y) return "touch needs X and Y between 0 and 1";
            e.type = w[1] == "down" ? SDL_FINGERDOWN : w[1] == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = std::stoll(w[2]);
            e.tfinger.x = *x;
            e.tfinger.y = *y;
            e.tfinger.pressure = 1.0f;
            return push(e);
        }
        if (w.size() != 3) return "usage: " + w[0] + " X Y  (as fractions of the window)";
        auto x = fraction(w[1]), y = fraction(w[2]);
        if (!x || !y) return w[0] + " needs X and Y between 0 and 1";
        int width = 0, height = 0;
        SDL_GetWindowSize(window_.sdlWindow(), &width, &height);
        auto px = static_cast<Sint32>(*x * static_cast<float>(width));
        auto py = static_cast<Sint32>(*y * static_cast<float>(height));
        if (w[0] == "mouse") {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(window_.sdlWindow());
            e.motion.x = px;
            e.motion.y = py;
            e.motion.xrel = px - mouse_x_;
            e.motion.yrel = py - mouse_y_;
            mouse_x_ = px;
            mouse_y_ = py;
            return push(e);
        }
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

private:
    static std::string push(SDL_Event& e) {
        return SDL_PushEvent(&e) == 1 ? "" : std::string("SDL took no event: ") + SDL_GetError();
    }
    eh::Window& window_;
    // Where the last `mouse` left the pointer, for the motion's travel.
    Sint32 mouse_x_ = 0, mouse_y_ = 0;
};

int windowError(const eh::WindowError& e) {
    std::cerr << "escape-house: cannot open a window: " << e.what() << "; use --headless to play without one\n";
    return 1;
}

}  // namespace

int playWindowed(Game& game, const Options& options) {
    try {
        eh::Window window(options.width, options.height);
        // Sound only for someone playing in the window: headless runs and tests stay silent.
        game.engine().audio().setOutput(eh::openSoundDevice(std::cerr));
        if (options.screenshot_at) window.screenshotAt(options.screenshot, *options.screenshot_at);
        return window.run(game.engine());
    } catch (const eh::WindowError& e) {
        return windowError(e);
    }
}

int runWindowedScenario(Game& game, const Options& options, std::istream& script) {
    try {
        eh::Window window(options.width, options.height);
        WindowHost host(window);
        return ScenarioRunner(game, options.dt, std::cout, &host).run(script, options.run.string());
    } catch (const eh::WindowError& e) {
        return windowError(e);
    }
}
