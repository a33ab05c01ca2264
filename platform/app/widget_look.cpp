#include "platform/app/widget_look.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace eh {

ImU32 colour(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32({r, g, b, a});
}

ImVec2 middle(ImVec2 a, ImVec2 b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void centredText(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImU32 col,
                 std::string_view text) {
    if (text.empty() || size <= 0.0f) return;
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float line_h = size * 1.15f;
    // Half the block up from the centre, then half the spare leading down: two lines at size 20
    // are 23 apart, and the first starts 21.5 above the centre.
    float y = centre.y - lines * line_h / 2 + (line_h - size) / 2;
    while (true) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size());
        ImVec2 at{std::round(centre.x - extent.x / 2), std::round(y)};
        list.AddText(font, size, at, col, line.data(), line.data() + line.size());
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        y += line_h;
    }
}

void drawPlate(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float unit, bool over, bool down) {
    // Held wins over hovered for the fill.
    ImU32 fill = down   ? colour(0.30f, 0.04f, 0.04f, 0.95f)
                 : over ? colour(0.16f, 0.10f, 0.10f, 0.95f)
                        : colour(0.09f, 0.08f, 0.08f, 0.92f);
    ImU32 edge = over ? colour(0.90f, 0.16f, 0.14f) : colour(0.55f, 0.08f, 0.07f);
    float thickness = std::max(1.0f, unit * 0.35f);
    list.AddRectFilled(min, max, fill, rounding);
    list.AddRect(min, max, edge, rounding, 0, thickness);
}

void drawKey(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float unit, bool over, bool down) {
    ImU32 fill = down   ? colour(0.45f, 0.07f, 0.06f)
                 : over ? colour(0.38f, 0.36f, 0.35f)
                        : colour(0.30f, 0.29f, 0.28f);
    ImU32 edge = over ? colour(0.95f, 0.25f, 0.2f) : colour(0.62f, 0.6f, 0.58f);
    list.AddRectFilled(min, max, fill, rounding);
    list.AddRect(min, max, edge, rounding, 0, std::max(1.0f, unit * 0.35f));
}

void drawFocusRing(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float unit) {
    // Warm white, apart from the plates' own reds, and a dark line outside it so it shows on any wall.
    float thickness = std::max(2.0f, unit * 0.6f);
    // With a thickness of 10 the gap is 12, so the bright stroke starts about 7 outside the plate
    // and the dark one begins where it ends.
    float gap = thickness * 1.2f;
    ImVec2 a{min.x - gap, min.y - gap}, b{max.x + gap, max.y + gap};
    list.AddRect({a.x - thickness, a.y - thickness}, {b.x + thickness, b.y + thickness},
                 colour(0.0f, 0.0f, 0.0f, 0.6f), rounding + gap + thickness, 0, thickness);
    list.AddRect(a, b, colour(1.0f, 0.93f, 0.75f), rounding + gap, 0, thickness);
}

}  // namespace eh
