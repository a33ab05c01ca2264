#include "app/windowed.h"

#include <iostream>
#include <string>

#include "app/window_driver.h"
#include "game/game.h"
#include "game/sounds.h"
#include "platform/app/sdl_web_opener.h"
#include "platform/app/window.h"
#include "platform/audio/audio_device.h"
#include "tools/scenario/scenario.h"

namespace {

int windowError(const eh::WindowError& e) {
    std::cerr << "escape-house: cannot open a window: " << e.what()
              << "; use --headless to play without one\n";
    return 1;
}

}  // namespace

int playWindowed(Game& game, const Options& options) {
    try {
        eh::Window window(std::string(kWindowTitle), options.width, options.height);
        // Sound only for someone playing in the window: headless runs and tests stay silent.
        game.engine().audio().setOutput(eh::openSoundDevice(eh::gameSounds(), std::cerr));
        window.keepSettingsIn(game.engine().store(), std::cerr);
        if (options.screenshot_at) window.screenshotAt(options.screenshot, *options.screenshot_at);
        return window.run(game.engine());
    } catch (const eh::WindowError& e) {
        return windowError(e);
    }
}

int runWindowedScenario(Game& game, const Options& options, std::istream& script) {
    try {
        eh::Window window(std::string(kWindowTitle), options.width, options.height);
        // A shader the driver rejects is told as the window's, not as a failed line of the scenario.
        window.finishOpening();
        if (options.sound) game.engine().audio().setOutput(eh::openSoundDevice(eh::gameSounds(), std::cerr));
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
