#include "platform/app/centre_dot.h"

#include <imgui/imgui.h>

#include <algorithm>

#include "platform/app/widget_look.h"

namespace eh {

void paintCentreDot() {
    ImVec2 display = ImGui::GetIO().DisplaySize;
    if (display.x < 1.0f || display.y < 1.0f) return;
    float radius = std::max(2.0f, std::min(display.x, display.y) * 0.004f);
    ImVec2 centre{display.x / 2, display.y / 2};
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    // A dark rim keeps it in sight on a lit wall, the light core in a dark room.
    list.AddCircleFilled(centre, radius * 1.7f, colour(0.0f, 0.0f, 0.0f, 0.45f), 16);
    list.AddCircleFilled(centre, radius, colour(0.92f, 0.92f, 0.88f, 0.85f), 16);
}

}  // namespace eh
