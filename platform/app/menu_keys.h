// What a key or a gamepad button asks of a menu the player moves through with a focus: the arrows and the
// D-pad step it, Enter, Space and the gamepad's A choose what it is on, Escape, Start and B go back.
#pragma once

#include <SDL.h>

#include "platform/app/focus_step.h"

namespace eh {

struct MenuKey {
    enum class Ask { kNone, kStep, kChoose, kBack };
    Ask ask = Ask::kNone;
    // Which way, for a step.
    FocusStep step = FocusStep::kUp;
};

// A held key's repeats step the focus on, but never choose nor go back over and over.
MenuKey menuKey(const SDL_Event& event);

}  // namespace eh
