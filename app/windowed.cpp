#include "app/windowed.h"

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/window_driver.h"
#include "game/game.h"
#include "game/sounds.h"
#include "platform/app/sdl_web_opener.h"
#include "platform/app/window.h"
#include "platform/audio/audio_device.h"
#include "tools/scenario/scenario.h"

namespace {

// Opens the sound output into `sound`, beside the window's opening.
std::function<void()> openSound(std::unique_ptr<eh::AudioOutput>& sound) {
    return [&sound] { sound = eh::openSoundDevice(eh::gameSounds(), std::cerr); };
}

int windowError(const eh::WindowError& e) {
    std::cerr << "escape-house: cannot open a window: " << e.what()
              << "; use --headless to play without one\n";
    return 1;
}

}  // namespace

int playWindowed(Game& game, const Options& options) {
    try {
        // Sound only for someone playing in the window: headless runs and tests stay silent.
        std::unique_ptr<eh::AudioOutput> sound;
        eh::Window window(std::string(kWindowTitle), options.width, options.height, openSound(sound));
        game.engine().audio().setOutput(std::move(sound));
        window.keepSettingsIn(game.engine().store(), std::cerr);
        if (options.screenshot_at) window.screenshotAt(options.screenshot, *options.screenshot_at);
        return window.run(game.engine());
    } catch (const eh::WindowError& e) {
        return windowError(e);
    }
}

int runWindowedScenario(Game& game, const Options& options, std::istream& script) {
    try {
        std::unique_ptr<eh::AudioOutput> sound;
        eh::Window window(std::string(kWindowTitle), options.width, options.height,
                          options.sound ? openSound(sound) : std::function<void()>{});
        // A shader the driver rejects is told as the window's, not as a failed line of the scenario.
        window.finishOpening();
        game.engine().audio().setOutput(std::move(sound));
        window.keepSettingsIn(game.engine().store(), std::cerr);
        WindowDriver driver(window, game.engine(), options.dt);
        return ScenarioRunner(game, driver, std::cout).run(script, options.run.string());
    } catch (const eh::WindowError& e) {
        return windowError(e);
    }
}

std::unique_ptr<eh::WebOpener> windowWebOpener() {
    return std::make_unique<eh::SdlWebOpener>();
}
