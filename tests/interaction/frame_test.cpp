// The per-frame step's tests that are not a door's turn: buttons it hides and relabels.
#include <gtest/gtest.h>

#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

// Sets the controller's flags directly, runs a frame or more, and checks what the step makes of
// them: which buttons remain, what they read, and how far a leaf has turned. Prompts raised by
// stay come before the frame, so the step has the last word on them.
class FrameTest : public HouseTest {};

TEST_F(FrameTest, HeldItemIsOfferedForDroppingAndTheLastHeldWins) {
    enterHouse();
    P& c = controller();
    // The step gives the axe 2 and voti1 5. With both flags up, 5 must replace 2.
    c.axekaes = true;
    frames(1);
    EXPECT_TRUE(shown("asjadkatte"));
    EXPECT_EQ(caption("asjadkatte"), "Drop");
    EXPECT_EQ(c.misasikatte, 2.0f);
    c.voti1kaes = true;
    frames(1);
    EXPECT_EQ(c.misasikatte, 5.0f);
}

TEST_F(FrameTest, NoDropWhileHiding) {
    enterHouse();
    P& c = controller();
    c.votikaes = true;
    object("asjadkatte").setActive(true);
    P::peidab = true;
    frames(1);
    EXPECT_FALSE(shown("asjadkatte"));
    EXPECT_EQ(c.misasikatte, 0.0f);
}

TEST_F(FrameTest, ActionButtonStaysHiddenWhileTheEndingPlays) {
    enterHouse();
    P::kasonkaes = 1;
    // Repeated because stay raises the button anew each time, so hiding it once would not be
    // enough.
    for (int i = 0; i < 3; ++i) {
        stay("kast");
        ASSERT_TRUE(shown("koikasjad"));
        frames(1);
        EXPECT_FALSE(shown("koikasjad"));
    }
}

TEST_F(FrameTest, NoButtonsWhileCabinet1sDoorMoves) {
    enterHouse();
    P& c = controller();
    c.arstikappkinni = false;
    stay("kast");
    stay("peitukappi");
    ASSERT_TRUE(shown("lahebpeitu"));
    c.arstikapplahti = 1;
    frames(1);
    EXPECT_FALSE(shown("koikasjad"));
    EXPECT_FALSE(shown("lahebpeitu"));
}

TEST_F(FrameTest, CabinetDoorShutsBehindAHidingPlayerInSenseD) {
    enterHouse();
    P& c = controller();
    float open = yaw("arstikapiuks");
    c.arstikapplahti = 2;
    frames(30);
    // 30 frames of 1/60 s at 50 degrees a second make 25 degrees, measured from wherever the leaf
    // stood.
    EXPECT_NEAR(turned(open, yaw("arstikapiuks")), -25.0f, 0.01f);
}

TEST_F(FrameTest, TurningFollowsFrameTimeAt50DegreesASecond) {
    enterHouse();
    float shut = yaw("uks1");
    P::uks1lahti = 1;
    // Unequal frames on purpose: 0.15 s * 50 = 7.5 degrees, which a fixed step per frame would
    // miss.
    engine().frame(0.1);
    engine().frame(0.05);
    EXPECT_NEAR(turned(shut, yaw("uks1")), -7.5f, 0.01f);
}

}  // namespace
