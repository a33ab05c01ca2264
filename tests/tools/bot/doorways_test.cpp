// Which doorway a walk-mesh path goes through, and from which side the bot comes to it.
#include "tools/bot/doorways.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One doorway at the origin in a wall along x: side A north (+z), side B south.
const std::vector<Doorway> kDoorway{
    {"arstiuks3", "uks3", {0, 0, 0}, {0, 0, 1}, {0.1f, 0, 0}, {0.4f, 0, 1.2f}, {0.4f, 0, -1.2f}}};

struct PathCase {
    const char* what;
    std::vector<eh::Vec3> path;
    std::optional<float> before_z;  // where the crossing starts, if the path goes through
};

class CrossingTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(CrossingTest, StartsOnTheSideThePathComesFrom) {
    auto crossing = firstCrossing(kDoorway, GetParam().path);
    ASSERT_EQ(crossing.has_value(), GetParam().before_z.has_value());
    if (!crossing) return;
    EXPECT_FLOAT_EQ(crossing->before.z, *GetParam().before_z);
    EXPECT_FLOAT_EQ(crossing->after.z, -*GetParam().before_z);
    EXPECT_FLOAT_EQ(crossing->middle.x, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CrossingTest,
    ::testing::Values(PathCase{"north to south", {{0, 0, 3}, {0, 0, -3}}, 1.2f},
                      PathCase{"south to north", {{-2, 0, -3}, {0, 0, -1}, {0, 0, 1}, {2, 0, 3}}, -1.2f},
                      // Both ends lie south of the wall, yet the path goes north through the doorway and back
                      // through another way; the first crossing is what counts.
                      PathCase{"out and round", {{0, 0, -2}, {0, 0, 2}, {5, 0, 2}, {5, 0, -2}}, -1.2f},
                      PathCase{
                          "along the wall, past the doorway", {{-3, 0, -0.6f}, {3, 0, -0.6f}}, std::nullopt},
                      PathCase{"ending in the doorway", {{0, 0, -3}, {0, 0, 0}}, std::nullopt}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
