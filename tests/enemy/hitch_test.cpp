// A long stall of the machine in the middle of a chase: the game plays it as one short frame and goes on.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/doctor_test.h"

namespace {

class HitchTest : public DoctorTest {};

bool finite(eh::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(HitchTest, ATenSecondFrameInAChaseIsPlayedAsAThirdOfASecondAndTheChaseEndsInTheCatch) {
    enterHouse(true);
    playerArrives();
    placePlayer({428.0f, 319.14f, 1019.0f});
    placeDoctor({434.0f, 318.2f, 1019.0f}, -90.0f);
    liikumine::kuhuliigub = 5;
    frames(2);
    const eh::Vec3 doctor_before = doctor().position(), player_before = player().position();
    const double time_before = engine().time();

    engine().frame(10.0);
    EXPECT_NEAR(engine().time() - time_before, 1.0 / 3.0, 1e-9);
    // At his chasing speed of 2.5 a second: a third of a second's walk, not ten seconds' through the walls.
    float walked = glm::distance(doctor().position(), doctor_before);
    EXPECT_GT(walked, 0.3f);
    EXPECT_LT(walked, 2.5f / 3.0f + 0.1f);
    ASSERT_TRUE(finite(player().position()));
    EXPECT_NEAR(player().position().y, player_before.y, 0.05f) << "the player left the floor";

    // The chase goes on to the catch and the day card.
    for (int i = 0; i < 20 * 60 && scene() == "mainscene"; ++i) frames(1);
    EXPECT_EQ(scene(), "surnud");
    EXPECT_EQ(surnudstseen::mitmespaev, 3);
}

}  // namespace
