// The walk cycle goes with the ground its object covers across the floor.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "tests/support/probe_world.h"

namespace {

class AnimatorTest : public ProbeWorld {
  protected:
    // A walker with one pair of legs, two swings a metre.
    eh::Animator& startWalker() {
        start(R"({"objects": {"walker": {
                  "components": {"Animator": {"limbs": "left right", "cyclesPerMetre": 2}},
                  "children": {"left": {}, "right": {}}}}})");
        frames(1);
        return component<eh::Animator>("walker");
    }
    // Moves the walker by `by` in one frame.
    void step(eh::Vec3 by) {
        object("walker").setPosition(object("walker").position() + by);
        frames(1);
    }
};

TEST_F(AnimatorTest, GroundCoveredTimesSpeedMovesTheCycleOn) {
    eh::Animator& cycle = startWalker();
    step({0.03f, 0.0f, 0.04f});
    EXPECT_NEAR(cycle.phase(), 0.1f, 1e-4f);
    cycle.speed = 2.0f;
    step({0.05f, 0.0f, 0.0f});
    EXPECT_NEAR(cycle.phase(), 0.3f, 1e-4f);
    // The legs swing against each other.
    EXPECT_GT(object("left").localEulerAngles().x, 1.0f);
    EXPECT_NEAR(object("right").localEulerAngles().x, 360.0f - object("left").localEulerAngles().x, 1e-3f);
}

TEST_F(AnimatorTest, StandingOrGoingStraightUpItDoesNotStride) {
    eh::Animator& cycle = startWalker();
    frames(30);
    EXPECT_EQ(cycle.phase(), 0.0f);
    step({0.0f, 0.5f, 0.0f});
    EXPECT_EQ(cycle.phase(), 0.0f);
}

TEST_F(AnimatorTest, GroundCoveredWhileItIsOffDoesNotCountWhenItComesOnAgain) {
    eh::Animator& cycle = startWalker();
    cycle.enabled = false;
    step({1.3f, 0.0f, 0.0f});
    EXPECT_EQ(cycle.phase(), 0.0f);
    cycle.enabled = true;
    frames(1);
    EXPECT_EQ(cycle.phase(), 0.0f);
}

}  // namespace
