#include "platform/render/mip_chain.h"

#include <algorithm>

namespace eh {

namespace {

int meanRoundedUp(int a, int b) {
    return (a + b + 1) / 2;
}

}  // namespace

std::vector<MipLevel> mipChain(std::span<const std::uint8_t> texels, int width, int height) {
    std::vector<MipLevel> levels;
    const std::uint8_t* above = texels.data();
    while (width > 1 || height > 1) {
        MipLevel level{std::max(width / 2, 1), std::max(height / 2, 1), {}};
        level.texels.resize(static_cast<std::size_t>(level.width) * level.height);
        // A side already 1 texel long takes the same texel twice.
        int right = width > 1 ? 1 : 0, down = height > 1 ? width : 0;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const std::uint8_t* p = above + 2 * y * width + 2 * x;
                level.texels[static_cast<std::size_t>(y) * level.width + x] = static_cast<std::uint8_t>(
                    meanRoundedUp(meanRoundedUp(p[0], p[right]), meanRoundedUp(p[down], p[down + right])));
            }
        levels.push_back(std::move(level));
        width = levels.back().width;
        height = levels.back().height;
        above = levels.back().texels.data();
    }
    return levels;
}

}  // namespace eh
