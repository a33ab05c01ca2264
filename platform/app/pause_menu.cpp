#include "platform/app/pause_menu.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <utility>

#include "platform/app/widget_look.h"

namespace eh {

namespace {

constexpr PauseMenu::Choice kChoices[] = {PauseMenu::Choice::kResume, PauseMenu::Choice::kCaptions,
                                          PauseMenu::Choice::kQuit};

const char* words(PauseMenu::Choice c, bool captions_on) {
    switch (c) {
        case PauseMenu::Choice::kResume:
            return "Resume";
        case PauseMenu::Choice::kCaptions:
            return captions_on ? "Captions: On" : "Captions: Off";
        case PauseMenu::Choice::kQuit:
            return "Quit";
        default:
            return "";
    }
}

float unitOf(Vec2 size) {
    return std::min(size.x, size.y) / 100.0f;
}

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

// Where a finger is, in window points; SDL gives fingers as fractions of the window.
Vec2 fingerAt(const SDL_Event& e, Vec2 size) {
    return {e.tfinger.x * size.x, e.tfinger.y * size.y};
}

}  // namespace

void PauseMenu::show() {
    shown_ = true;
    focus_ = 0;
    held_ = Choice::kNone;
    corner_held_ = false;
}

std::vector<PauseMenu::Item> PauseMenu::layout(Vec2 size) const {
    float unit = unitOf(size);
    // Sized for a thumb on a phone held either way, stacked down the middle.
    Vec2 half{20.0f * unit, 5.5f * unit};
    std::vector<Item> items;
    Vec2 centre = safe_.at({0.5f, 0.46f}, size);
    for (Choice c : kChoices) {
        items.push_back({c, centre - half, centre + half});
        centre.y += 16.0f * unit;
    }
    return items;
}

PauseMenu::Item PauseMenu::corner(Vec2 size) const {
    float unit = unitOf(size);
    // Out of the way of the stick, the look area's drags and the action buttons, and easy for a thumb.
    float side = std::max(9.0f * unit, 40.0f), margin = 2.0f * unit;
    float right = size.x - safe_.right - margin, top = safe_.top + margin;
    return {Choice::kNone, {right - side, top}, {right, top + side}};
}

std::optional<std::pair<Vec2, Vec2>> PauseMenu::cornerShown(Vec2 size) const {
    if (shown_ || !touch_) return std::nullopt;
    Item c = corner(size);
    return std::pair{c.min, c.max};
}

PauseMenu::Choice PauseMenu::at(Vec2 p, Vec2 size) const {
    for (const Item& item : layout(size))
        if (item.contains(p)) return item.choice;
    return Choice::kNone;
}

PauseMenu::Choice PauseMenu::release(Vec2 p, Vec2 size) {
    Choice was = std::exchange(held_, Choice::kNone);
    return was != Choice::kNone && at(p, size) == was ? was : Choice::kNone;
}

void PauseMenu::step(FocusStep step, Vec2 size) {
    std::vector<Vec2> centres;
    for (const Item& item : layout(size)) centres.push_back((item.min + item.max) / 2.0f);
    focus_ = stepFocus(centres, focus_, step);
}

PauseMenu::Choice PauseMenu::handle(const SDL_Event& e, Vec2 size) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_UP) step(FocusStep::kUp, size);
            if (k == SDLK_DOWN) step(FocusStep::kDown, size);
            // Holding a key must not choose over and over.
            if (e.key.repeat) break;
            if (k == SDLK_ESCAPE) return Choice::kResume;
            if (k == SDLK_c) return Choice::kCaptions;
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) return kChoices[focus_];
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_B:
                    return Choice::kResume;
                case SDL_CONTROLLER_BUTTON_A:
                    return kChoices[focus_];
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    step(FocusStep::kUp, size);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    step(FocusStep::kDown, size);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                held_ = at(pointer_, size);
                break;
            }
            return release(pointer_, size);
        }
        case SDL_FINGERDOWN:
            touch_ = true;
            held_ = at(fingerAt(e, size), size);
            break;
        case SDL_FINGERUP:
            return release(fingerAt(e, size), size);
        default:
            break;
    }
    return Choice::kNone;
}

bool PauseMenu::cornerTakes(const SDL_Event& e, Vec2 size, bool& opens) {
    opens = false;
    if (e.type == SDL_FINGERDOWN) {
        touch_ = true;
        corner_held_ = corner(size).contains(fingerAt(e, size));
        return corner_held_;
    }
    if (e.type == SDL_FINGERUP && corner_held_) {
        corner_held_ = false;
        opens = corner(size).contains(fingerAt(e, size));
        return true;
    }
    // The finger that went down on the corner moves nowhere else.
    return e.type == SDL_FINGERMOTION && corner_held_;
}

void PauseMenu::paint(bool captions_on) {
    ImVec2 display = ImGui::GetIO().DisplaySize;
    Vec2 size{display.x, display.y};
    if (size.x < 1.0f || size.y < 1.0f) return;
    float unit = unitOf(size);
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    touch_ = touch_ || SDL_GetNumTouchDevices() > 0;
    if (!shown_) {
        if (!touch_) return;
        // Two upright bars on a plate: a phone player's Escape.
        Item c = corner(size);
        drawPlate(list, im(c.min), im(c.max), (c.max.y - c.min.y) * 0.25f, unit, false, corner_held_);
        Vec2 mid = (c.min + c.max) / 2.0f, bar{(c.max.x - c.min.x) * 0.09f, (c.max.y - c.min.y) * 0.22f};
        for (float side : {-1.0f, 1.0f}) {
            Vec2 at{mid.x + side * bar.x * 1.6f, mid.y};
            list.AddRectFilled(im(at - bar), im(at + bar), colour(0.92f, 0.92f, 0.92f), bar.x * 0.4f);
        }
        return;
    }
    // The stopped game stays in sight behind a veil.
    list.AddRectFilled({0, 0}, display, colour(0.0f, 0.0f, 0.0f, 0.62f));
    centredText(list, font, 10.0f * unit, im(safe_.at({0.5f, 0.27f}, size)), colour(0.85f, 0.1f, 0.1f),
                "Paused");
    std::vector<Item> items = layout(size);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        bool over = item.contains(pointer_);
        float rounding = (item.max.y - item.min.y) * 0.3f;
        drawPlate(list, im(item.min), im(item.max), rounding, unit, over, over && held_ == item.choice);
        if (i == focus_) drawFocusRing(list, im(item.min), im(item.max), rounding, unit);
        centredText(list, font, 5.0f * unit, im((item.min + item.max) / 2.0f), colour(0.95f, 0.95f, 0.95f),
                    words(item.choice, captions_on));
    }
}

std::string PauseMenu::focused(bool captions_on) const {
    return shown_ ? words(kChoices[focus_], captions_on) : "";
}

}  // namespace eh
