#include "platform/app/pause_menu.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <utility>

#include "platform/app/menu_keys.h"
#include "platform/app/widget_look.h"

namespace eh {

namespace {

constexpr PauseMenu::Choice kChoices[] = {PauseMenu::Choice::kResume, PauseMenu::Choice::kCaptions,
                                          PauseMenu::Choice::kSettings, PauseMenu::Choice::kQuit};

const char* words(PauseMenu::Choice c, bool captions_on) {
    switch (c) {
        case PauseMenu::Choice::kResume:
            return "Resume";
        case PauseMenu::Choice::kCaptions:
            return captions_on ? "Captions: On" : "Captions: Off";
        case PauseMenu::Choice::kSettings:
            return "Settings";
        case PauseMenu::Choice::kQuit:
            return "Quit";
        default:
            return "";
    }
}

}  // namespace

void PauseMenu::show() {
    shown_ = true;
    focus_ = 0;
    press_.reset();
    corner_press_.reset();
}

std::vector<PauseMenu::Item> PauseMenu::layout(Vec2 size) const {
    float unit = unitOf(size);
    // Sized for a thumb on a phone held either way, stacked down the middle.
    Vec2 half{20.0f * unit, 5.5f * unit};
    std::vector<Item> items;
    Vec2 centre = safe_.at({0.5f, 0.46f}, size);
    for (Choice c : kChoices) {
        items.push_back({c, centre - half, centre + half});
        // Four fit on a phone on its side, the last clear of the bottom edge.
        centre.y += 13.0f * unit;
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

void PauseMenu::step(FocusStep step, Vec2 size) {
    std::vector<Vec2> centres;
    for (const Item& item : layout(size)) centres.push_back((item.min + item.max) / 2.0f);
    // The centres share one x, so left and right change nothing, and at either end of the column
    // the focus stays put instead of wrapping.
    focus_ = stepFocus(centres, focus_, step);
}

PauseMenu::Choice PauseMenu::handle(const SDL_Event& e, Vec2 size) {
    switch (MenuKey key = menuKey(e); key.ask) {
        case MenuKey::Ask::kStep:
            step(key.step, size);
            return Choice::kNone;
        case MenuKey::Ask::kChoose:
            return kChoices[focus_];
        case MenuKey::Ask::kBack:
            return Choice::kResume;
        case MenuKey::Ask::kNone:
            break;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_c && !e.key.repeat) return Choice::kCaptions;
    if (e.type == SDL_FINGERDOWN) touch_ = true;
    return press_.take(e, size, [&](Vec2 p) { return at(p, size); });
}

bool PauseMenu::cornerTakes(const SDL_Event& e, Vec2 size, bool& opens) {
    if (e.type == SDL_FINGERDOWN) touch_ = true;
    std::optional<bool> taken =
        corner_press_.takeFinger(e, size, [&](Vec2 p) { return corner(size).contains(p); });
    opens = taken.value_or(false);
    return taken.has_value();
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
        drawPlate(list, im(c.min), im(c.max), (c.max.y - c.min.y) * 0.25f, unit, false,
                  corner_press_.holds(true));
        Vec2 mid = (c.min + c.max) / 2.0f, bar{(c.max.x - c.min.x) * 0.09f, (c.max.y - c.min.y) * 0.22f};
        for (float side : {-1.0f, 1.0f}) {
            Vec2 at{mid.x + side * bar.x * 1.6f, mid.y};
            list.AddRectFilled(im(at - bar), im(at + bar), colour(0.92f, 0.92f, 0.92f), bar.x * 0.4f);
        }
        return;
    }
    // The stopped game stays faintly in sight behind a veil dark enough that no title or line reads through.
    list.AddRectFilled({0, 0}, display, colour(0.0f, 0.0f, 0.0f, 0.92f));
    centredText(list, font, 10.0f * unit, im(safe_.at({0.5f, 0.27f}, size)), colour(0.85f, 0.1f, 0.1f),
                "Paused");
    std::vector<Item> items = layout(size);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        bool over = item.contains(press_.pointer());
        float rounding = (item.max.y - item.min.y) * 0.3f;
        drawPlate(list, im(item.min), im(item.max), rounding, unit, over, over && press_.holds(item.choice));
        if (i == focus_) drawFocusRing(list, im(item.min), im(item.max), rounding, unit);
        centredText(list, font, 5.0f * unit, im((item.min + item.max) / 2.0f), colour(0.95f, 0.95f, 0.95f),
                    words(item.choice, captions_on));
    }
}

std::string PauseMenu::focused(bool captions_on) const {
    // focus_ keeps its last value after hide(), so shown_ has to be checked for a closed overlay
    // to report nothing.
    return shown_ ? words(kChoices[focus_], captions_on) : "";
}

}  // namespace eh
