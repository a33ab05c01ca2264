// The letters' mipmaps made on the CPU match, to the byte, what the driver's glGenerateMipmap makes of the
// same picture, so that text far away looks as it did when the driver made them.
#include "platform/render/mip_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/window.h"
#include "platform/render/gl.h"

namespace {

// Coverage as a font's atlas has it: mostly empty or full, with soft edges, and every odd sum of neighbours
// that rounding could get wrong.
std::vector<std::uint8_t> picture(int width, int height) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height);
    std::uint32_t state = 12345;
    for (auto& t : texels) {
        state = state * 1664525u + 1013904223u;
        std::uint32_t r = state >> 24;
        t = static_cast<std::uint8_t>(r < 96 ? 0 : r < 160 ? 255 : r);
    }
    return texels;
}

std::vector<std::uint8_t> driversLevel(int level, int width, int height) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

TEST(MipChain, EveryLevelIsTheDriversOwn) {
    std::unique_ptr<eh::Window> window;
    try {
        window = std::make_unique<eh::Window>("mip chain", 64, 64);
    } catch (const eh::WindowError& e) {
        GTEST_SKIP() << "no window: " << e.what();
    }
    struct Size {
        int width, height;
    };
    // The font's atlas is square; a wide or tall one ends in a row or a column of texels.
    for (Size size : {Size{256, 256}, Size{64, 8}, Size{4, 32}, Size{1, 16}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::vector<std::uint8_t> texels = picture(size.width, size.height);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.width, size.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     texels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        std::vector<eh::MipLevel> levels = eh::mipChain(texels, size.width, size.height);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back().width, 1);
        EXPECT_EQ(levels.back().height, 1);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            ASSERT_EQ(levels[i].width, std::max(size.width >> (i + 1), 1));
            ASSERT_EQ(levels[i].height, std::max(size.height >> (i + 1), 1));
            EXPECT_EQ(levels[i].texels,
                      driversLevel(static_cast<int>(i + 1), levels[i].width, levels[i].height));
        }
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
