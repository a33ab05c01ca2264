// Letters that stand in the world, as the renderer draws them: quads laid out by the window's text layout,
// with the alpha atlas their texture coordinates point into.
#pragma once

#include <span>

namespace eh {

struct TextVertex {
    float position[3];
    float uv[2];
    float colour[4];
    float normal[3];
};

struct WorldLetters {
    std::span<const TextVertex> vertices;
    // One byte of coverage a texel; the renderer keeps its own copy, made again when these pixels change.
    const unsigned char* atlas = nullptr;
    int atlas_width = 0;
    int atlas_height = 0;
    // How many labels the letters come from, for the drawing's statistics.
    int labels = 0;
};

}  // namespace eh
