// The keys and gamepad buttons that move through a menu: the arrows and the D-pad step the focus, Enter,
// Space and A choose, Escape, Start and B go back, and a held key's repeats only step.
#include "platform/app/menu_keys.h"

#include <gtest/gtest.h>

namespace {

using Ask = eh::MenuKey::Ask;
using eh::FocusStep;

SDL_Event key(SDL_Keycode k, bool repeat = false, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event button(Uint8 b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = b;
    return e;
}

struct KeyCase {
    const char* what;
    SDL_Event event;
    Ask ask;
    FocusStep step;
};

TEST(MenuKeys, EachKeyAndButtonAsksItsOwnOfTheMenu) {
    const KeyCase cases[] = {
        {"up", key(SDLK_UP), Ask::kStep, FocusStep::kUp},
        {"left, held", key(SDLK_LEFT, true), Ask::kStep, FocusStep::kLeft},
        {"the D-pad's right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Ask::kStep, FocusStep::kRight},
        {"the D-pad's down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Ask::kStep, FocusStep::kDown},
        {"Enter", key(SDLK_RETURN), Ask::kChoose, FocusStep::kUp},
        {"the keypad's Enter", key(SDLK_KP_ENTER), Ask::kChoose, FocusStep::kUp},
        {"Space", key(SDLK_SPACE), Ask::kChoose, FocusStep::kUp},
        {"A", button(SDL_CONTROLLER_BUTTON_A), Ask::kChoose, FocusStep::kUp},
        {"Escape", key(SDLK_ESCAPE), Ask::kBack, FocusStep::kUp},
        {"Start", button(SDL_CONTROLLER_BUTTON_START), Ask::kBack, FocusStep::kUp},
        {"B", button(SDL_CONTROLLER_BUTTON_B), Ask::kBack, FocusStep::kUp},
        {"Enter, held", key(SDLK_RETURN, true), Ask::kNone, FocusStep::kUp},
        {"Escape, held", key(SDLK_ESCAPE, true), Ask::kNone, FocusStep::kUp},
        {"Enter let go", key(SDLK_RETURN, false, SDL_KEYUP), Ask::kNone, FocusStep::kUp},
        {"a letter", key(SDLK_c), Ask::kNone, FocusStep::kUp},
        {"X", button(SDL_CONTROLLER_BUTTON_X), Ask::kNone, FocusStep::kUp},
    };
    for (const KeyCase& c : cases) {
        eh::MenuKey got = eh::menuKey(c.event);
        EXPECT_EQ(got.ask, c.ask) << c.what;
        if (c.ask == Ask::kStep) {
            EXPECT_EQ(got.step, c.step) << c.what;
        }
    }
}

}  // namespace
