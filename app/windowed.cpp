#include "app/windowed.h"

#include <iostream>

#include "app/game.h"
#include "platform/app/window.h"
#include "platform/audio/audio_device.h"

int playWindowed(Game& game, const Options& options) {
    try {
        eh::Window window;
        // Sound only for someone playing in the window: headless runs and tests stay silent.
        game.engine().audio().setOutput(eh::openSoundDevice(std::cerr));
        if (options.screenshot_at) window.screenshotAt(options.screenshot, *options.screenshot_at);
        return window.run(game.engine());
    } catch (const eh::WindowError& e) {
        std::cerr << "escape-house: cannot open a window: " << e.what()
                  << "; use --headless to play without one\n";
        return 1;
    }
}
