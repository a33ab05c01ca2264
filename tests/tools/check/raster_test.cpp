// The floor plan's font: a file that cannot be read says so and names itself, and the font the plan draws
// with loads. stb_truetype trusts the bytes it is given, so a file of other bytes is not tried here.
#include "tools/check/raster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct FontCase {
    const char* name;
    const char* bytes;  // null: no file at all
    const char* why;
};

const FontCase kRefused[] = {
    {"missing", nullptr, "cannot read the font "},
    {"empty", "", "cannot read the font "},
};

class FontRefusalTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontRefusalTest, SaysWhyItCannotBeDrawnWith) {
    const FontCase& c = GetParam();
    fs::path file = fs::path(::testing::TempDir()) / (std::string("font_") + c.name + ".ttf");
    fs::remove(file);
    if (c.bytes) std::ofstream(file, std::ios::binary) << c.bytes;
    plan::Font font;
    eh::Outcome loaded = font.load(file);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.why().find(c.why), std::string::npos) << loaded.why();
    EXPECT_NE(loaded.why().find(file.string()), std::string::npos) << loaded.why();
}

INSTANTIATE_TEST_SUITE_P(Files, FontRefusalTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontTest, ThePlansFontLoads) {
    plan::Font font;
    eh::Outcome loaded = font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(loaded) << loaded.why();
}

}  // namespace
