// The escape ending: from the first frame with the escape flag set, the player faces the door and drifts out,
// is pulled to the end point from 5 s, the light goes at 8 s and the tally screen loads at 9.5 s.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "interaction/puutetundlikkus.h"
#include "tests/support/game_test.h"

namespace {

using P = puutetundlikkus;

class EscapeEndingTest : public GameTest {
  protected:
    void SetUp() override {
        start("mainscene");
        while (!object("pohimangija").activeInHierarchy()) frames(1);
        frames(1);
        // The player stands in the open, clear of walls.
        object("pohimangija").setPosition({437.0f, 319.14f, 1019.0f});
        frames(1);
        ASSERT_TRUE(object("doktor").activeInHierarchy());
        P::pogenenud = true;
        frames(1);
        begin_ = engine().time();
    }
    // Seconds from the ending's first frame to the frame last stepped.
    double since() { return engine().time() - begin_; }
    eh::Vec3 player() { return object("pohimangija").position(); }
    double begin_ = 0.0;
};

TEST_F(EscapeEndingTest, DoctorGoesAndTheActionButtonStaysHidden) {
    EXPECT_EQ(P::kasonkaes, 1.0f);
    EXPECT_FALSE(object("doktor").activeInHierarchy());
    EXPECT_NEAR(eh::yawOf(object("pohimangija").rotation()), -90.0f, 0.01f);
    object("pohimangija").get<puutetundlikkus>()->onTriggerStay(*object("kast").get<eh::Collider>());
    frames(1);
    EXPECT_FALSE(object("koikasjad").activeInHierarchy());
}

// Each frame starts a run of its own, so from 5 s on the pulls of every run that is due add up: one run at
// its first step, then one more at each later step every 0.75 s. The 0.01 drift comes first in each frame.
TEST_F(EscapeEndingTest, DriftsAHundredthAFrameAndThePullsOfTheDueRunsAddUpFromFiveSeconds) {
    struct Stage {
        double from;
        float perFrame;
    };
    const Stage stages[] = {{0.0, 0.01f}, {5.0, 0.11f}, {5.75, 0.31f}, {6.5, 0.56f}, {7.25, 0.86f}};
    // Both markers on one line, further off than any frame's move, so each frame's move can be measured from
    // the same spot; the body is pinned so that gravity and the floor add nothing to it.
    object("pohimangija").get<puutetundlikkus>()->pohimangijabody->setKinematic(true);
    const eh::Vec3 spot = player();
    object("animalgab").setPosition(spot + eh::Vec3{0.0f, 0.0f, -5.0f});
    object("lopeb").setPosition(spot + eh::Vec3{0.0f, 0.0f, -5.0f});
    object("pohimangija").setPosition(spot);
    while (since() < 9.5 - 2 * kDt - 1e-9) {
        frames(1);
        float expected = 0.0f;
        for (const Stage& s : stages)
            if (since() >= s.from - 1e-9) expected = s.perFrame;
        ASSERT_NEAR(glm::length(player() - spot), expected, 1e-4f) << "at " << since() << " s";
        object("pohimangija").setPosition(spot);
    }
}

TEST_F(EscapeEndingTest, DarkAtEightSecondsAndTheTallyAtNineAndAHalf) {
    while (since() < 8.0 - kDt - 1e-9) frames(1);
    EXPECT_GT(engine().scene().ambientLight(), 0.0f);
    frames(1);
    EXPECT_EQ(engine().scene().ambientLight(), 0.0f);
    while (since() < 9.5 - kDt - 1e-9) frames(1);
    EXPECT_EQ(scene(), "mainscene");
    frames(1);
    EXPECT_EQ(scene(), "onnitlused");
}

}  // namespace
