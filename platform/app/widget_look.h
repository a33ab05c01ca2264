// How the window's widgets look, shared by the scene's buttons, the keypad, the pause overlay and the
// settings page: the plate a button stands on, the ring that shows the keyboard's and gamepad's focus,
// centred lines of text.
#pragma once

#include <imgui/imgui.h>

#include <algorithm>
#include <string_view>

#include "platform/core/math.h"

namespace eh {

// A hundredth of the shorter side of a window `size` points big: what the menus measure their controls in.
inline float unitOf(Vec2 size) {
    return std::min(size.x, size.y) / 100.0f;
}
inline ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

ImU32 colour(float r, float g, float b, float a = 1.0f);
ImVec2 middle(ImVec2 a, ImVec2 b);
// Each line centred on `centre`, the block of lines too.
void centredText(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImU32 col, std::string_view text);
// A button's plate; `unit` is a hundredth of the screen's shorter side. Lit while the pointer is over it,
// darker red while it is held down.
void drawPlate(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float unit, bool over, bool down);
// A keypad key: a lighter plate than a button's, each key plain to see on the keypad's dark panel.
void drawKey(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float unit, bool over, bool down);
// A bright ring just outside a plate: where Enter or the gamepad's A would press.
void drawFocusRing(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float unit);

}  // namespace eh
