// The share of the display's resolution the game draws at: down a step after a few slow seconds, back up
// only after longer quick ones, and never moved by the gap of a pause or a hidden page.
#include "platform/app/draw_scale.h"

#include <gtest/gtest.h>

namespace {

// Frame times a double holds exactly, so that whole windows of two seconds add up to two seconds.
constexpr double kQuick = 1.0 / 64.0;
constexpr double kSlow = 1.0 / 32.0;
constexpr double kWindow = 2.0;

// `count` windows of frames of `seconds` each; whether the factor changed on any of them.
bool windows(eh::DrawScale& scale, double seconds, int count) {
    bool changed = false;
    for (int i = 0; i < static_cast<int>(count * kWindow / seconds); ++i)
        changed |= scale.frameShown(seconds);
    return changed;
}

TEST(DrawScale, SlowFramesStepTheResolutionDownToItsFloor) {
    eh::DrawScale scale;
    EXPECT_TRUE(windows(scale, kSlow, 1));
    EXPECT_EQ(scale.factor(), 0.8);
    windows(scale, kSlow, 30);
    EXPECT_EQ(scale.factor(), 0.5);
}

TEST(DrawScale, AFewFramesASecondAreSlowFramesNotAGap) {
    eh::DrawScale scale;
    EXPECT_TRUE(windows(scale, 1.0 / 4.0, 1));
    windows(scale, 1.0 / 2.0, 3);
    EXPECT_EQ(scale.factor(), 0.5);
}

TEST(DrawScale, QuickFramesStepItBackUpOnlyAfterThreeWindowsInARow) {
    eh::DrawScale scale;
    windows(scale, kSlow, 2);
    ASSERT_EQ(scale.factor(), 0.64);
    EXPECT_FALSE(windows(scale, kQuick, 2));
    // A slow window starts the count again.
    windows(scale, kSlow, 1);
    ASSERT_EQ(scale.factor(), 0.5);
    EXPECT_FALSE(windows(scale, kQuick, 2));
    EXPECT_TRUE(windows(scale, kQuick, 1));
    EXPECT_EQ(scale.factor(), 0.64);
    windows(scale, kQuick, 30);
    EXPECT_EQ(scale.factor(), 1.0);
}

TEST(DrawScale, FramesBetweenSlowAndQuickNeitherShrinkNorGrowIt) {
    eh::DrawScale scale;
    windows(scale, kSlow, 1);
    ASSERT_EQ(scale.factor(), 0.8);
    EXPECT_FALSE(windows(scale, 1.0 / 45.0, 15));
    EXPECT_EQ(scale.factor(), 0.8);
}

TEST(DrawScale, TheGapOfAPauseOrAHiddenPageIsNoSlowFrame) {
    eh::DrawScale scale;
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(scale.frameShown(5.0));
    // Quick frames before a gap and slow ones after it make no window together.
    for (int i = 0; i < 120; ++i) scale.frameShown(kQuick);
    scale.frameShown(30.0);
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(scale.frameShown(kSlow));
    EXPECT_EQ(scale.factor(), 1.0);
}

}  // namespace
