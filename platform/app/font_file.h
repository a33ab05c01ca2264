// The TrueType file the widgets' letters come from: DejaVu Sans Bold.
#pragma once

#include <string>

namespace eh {

// Its path, or empty when there is none (the widgets then fall back to ImGui's own small font).
std::string fontFile();

}  // namespace eh
