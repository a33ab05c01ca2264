// Where the keyboard's arrows and the gamepad's D-pad take the focus among widgets laid out on the screen.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace eh {

enum class FocusStep { kUp, kDown, kLeft, kRight };

// The index of the widget nearest `from` in the direction of `step`, among widgets by their centres (x right,
// y down); `from` itself when none lies that way.
std::size_t stepFocus(const std::vector<Vec2>& centres, std::size_t from, FocusStep step);

}  // namespace eh
