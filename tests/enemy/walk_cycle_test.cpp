// The doctor's walk cycle goes with the ground he covers: none while he stands, at the pace of his stride
// while he walks, faster by the playback speed when he chases.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/doctor_test.h"

namespace {

// Full swings a metre at playback speed 1: 0.9 a second at his walking speed of 1.4.
constexpr float kCyclesPerMetre = 0.9f / 1.4f;

class WalkCycleTest : public DoctorTest {
  protected:
    struct Stretch {
        float metres = 0.0f;
        float cycles = 0.0f;
    };
    // Steps `n` frames, adding up the ground he covers and how far his cycle moves on.
    Stretch walkFor(int n) {
        Stretch s;
        for (int i = 0; i < n; ++i) {
            eh::Vec3 from = doctor().position();
            float phase = walkCycle().phase();
            frames(1);
            eh::Vec3 to = doctor().position();
            s.metres += std::hypot(to.x - from.x, to.z - from.z);
            s.cycles += std::fmod(walkCycle().phase() - phase + 1.0f, 1.0f);
        }
        return s;
    }
    // On his way from the cellar to the escape door, a long walk.
    void doctorSetsOut() {
        enterHouse(/*door5Unlocked=*/true);
        liikumine::kuhuliigub = 2;
        walkFor(60);
    }
};

TEST_F(WalkCycleTest, StandingStillHeDoesNotStride) {
    doctorSetsOut();
    // Stopped with his walk cycle left on, as when he stands waiting.
    agent().stop();
    frames(2);
    ASSERT_TRUE(walkCycle().enabled);
    Stretch still = walkFor(120);
    EXPECT_LT(still.metres, 1e-3f);
    EXPECT_LT(still.cycles, 1e-3f);
}

TEST_F(WalkCycleTest, WalkingHeStridesAsFarAsHeGoesAtTheOldPace) {
    doctorSetsOut();
    ASSERT_EQ(walkCycle().speed, 1.0f);
    Stretch walk = walkFor(60);
    ASSERT_GT(walk.metres, 1.0f);
    EXPECT_NEAR(walk.cycles, walk.metres * kCyclesPerMetre, 0.02f);
    // Out on his rounds he keeps to his walking speed, so the cycle runs as fast as it always did.
    EXPECT_NEAR(walk.cycles, 0.9f, 0.1f);
}

TEST_F(WalkCycleTest, ChasingHeStridesFasterByThePlaybackSpeed) {
    doctorSetsOut();
    liikumine::kuhuliigub = 5;
    placePlayer({438.0f, 319.14f, 1019.0f});
    walkFor(30);
    ASSERT_EQ(walkCycle().speed, 2.0f);
    Stretch chase = walkFor(60);
    ASSERT_GT(chase.metres, 1.0f);
    EXPECT_NEAR(chase.cycles, chase.metres * kCyclesPerMetre * 2.0f, 0.02f);
}

}  // namespace
