#include "platform/app/menu_keys.h"

namespace eh {

namespace {

MenuKey stepTo(FocusStep step) {
    return {MenuKey::Ask::kStep, step};
}

MenuKey fromKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_UP:
            return stepTo(FocusStep::kUp);
        case SDLK_DOWN:
            return stepTo(FocusStep::kDown);
        case SDLK_LEFT:
            return stepTo(FocusStep::kLeft);
        case SDLK_RIGHT:
            return stepTo(FocusStep::kRight);
        default:
            break;
    }
    if (key.repeat) return {};
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
            return {MenuKey::Ask::kBack};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return {MenuKey::Ask::kChoose};
        default:
            return {};
    }
}

MenuKey fromButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_B:
            return {MenuKey::Ask::kBack};
        case SDL_CONTROLLER_BUTTON_A:
            return {MenuKey::Ask::kChoose};
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return stepTo(FocusStep::kUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return stepTo(FocusStep::kDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return stepTo(FocusStep::kLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return stepTo(FocusStep::kRight);
        default:
            return {};
    }
}

}  // namespace

MenuKey menuKey(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) return fromKey(e.key);
    if (e.type == SDL_CONTROLLERBUTTONDOWN) return fromButton(e.cbutton.button);
    return {};
}

}  // namespace eh
