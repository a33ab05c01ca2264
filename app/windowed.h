// Playing in a window, the executable's way in when it is not headless.
#pragma once

#include "app/options.h"

class Game;

// Runs the window on the game's engine, its first scene already loaded. 1 when no window can open.
int playWindowed(Game& game, const Options& options = {});
