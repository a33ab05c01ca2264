// What the captions say for the game's sounds, for a player who plays without them.
#pragma once

#include <vector>

#include "platform/audio/clip.h"

namespace eh {

// Each captioned clip once; most share one of a few plain lines.
const std::vector<ClipCaption>& clipCaptions();

}  // namespace eh
