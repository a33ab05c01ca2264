// Every PNG the game writes (screenshots, floor plans) goes through here, so that a full disk or a path that
// cannot be written is reported instead of leaving a file cut short behind a success.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/core/outcome.h"

namespace eh {

// Writes `rgb` (rows top down, three bytes a pixel) as a PNG; the failure names the file and the reason.
Outcome writePng(const std::filesystem::path& file, int width, int height,
                 const std::vector<unsigned char>& rgb);

}  // namespace eh
