// The game's sound clips, made by code when they are first needed: no sound files ship with the game.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace eh {

// The same name always gives the same samples. A name the game has no sound for gives a short soft click,
// so a misspelt clip is heard as something rather than nothing.
Clip synthesise(std::string_view name);

// Every clip the game has a sound for, the first heard first.
const std::vector<std::string_view>& clipNames();
// The clips as the platform's sound output makes them.
const ClipSet& gameSounds();

}  // namespace eh
