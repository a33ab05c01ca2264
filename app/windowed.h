// Playing in a window, the executable's way in when it is not headless.
#pragma once

#include <iosfwd>
#include <memory>

#include "app/options.h"
#include "platform/core/web_address.h"

class Game;

// Runs the window on the game's engine, its first scene already loaded. 1 when no window can open.
int playWindowed(Game& game, const Options& options = {});
// Plays the scenario `script` (named by options.run) in the window at the fixed frame time options.dt,
// drawing every frame. 0 when every line ran, 1 when one failed or no window can open.
int runWindowedScenario(Game& game, const Options& options, std::istream& script);
// What opens web addresses for a player at the window.
std::unique_ptr<eh::WebOpener> windowWebOpener();
