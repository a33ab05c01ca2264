// The dot in the middle of the view while the player walks, where the look points.
#pragma once

namespace eh {

// Between ImGui::NewFrame and ImGui::Render.
void paintCentreDot();

}  // namespace eh
