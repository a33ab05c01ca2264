// The smaller levels of a one-byte-a-texel picture, made on the CPU so that the driver compiles no shaders
// of its own to make them. Each texel is the mean of its two upper texels' mean and its two lower ones',
// each mean rounded up: to the byte what Mesa's software renderer makes of glGenerateMipmap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eh {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;
};

// Levels 1 down to 1×1, rows first as the picture's, each side halved and rounded down (never below 1).
std::vector<MipLevel> mipChain(std::span<const std::uint8_t> texels, int width, int height);

}  // namespace eh
