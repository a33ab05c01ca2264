// Hiding: under the tables and in the box the action button takes the player in and out; in medicine cabinet
// 1 its own button does, with the door shutting behind him and opening before he steps out.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "interaction/hiding_places.h"
#include "platform/physics/first_person_controller.h"
#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

class HidingTest : public HouseTest {
  protected:
    eh::SceneObject& player() { return object("pohimangija"); }
    eh::SceneObject& camera() { return object("pohikaamera"); }
    bool trigger() { return volume("pohimangija").isTrigger(); }
    static bool sameYaw(float a, float b) { return std::abs(turned(a, b)) < 0.01f; }
    static bool near(eh::Vec3 a, eh::Vec3 b) { return glm::distance(a, b) < 1e-3f; }
};

// The places the action button hides in, as a player finds them.
struct PlaceCase {
    const char* volume;
    float misasi;
    // 0 for the box, which is told by peidabkastis instead.
    float mislauall;                  // while hidden there
    float justpeitis;                 // from the press on
    bool hiddenAtPress;               // peidab is set by the press itself, not by the next frame's hold
    std::optional<float> yawAtPress;  // none: the press leaves the yaw alone
    eh::Vec3 held;
    float heldYaw;
    bool trigger;  // the collider while held
    bool underTable;
    // Also where the tests stand him before he hides, so a press that moved him too early would
    // show.
    eh::Vec3 exit;
    std::optional<float> exitYaw;  // none: he keeps the yaw he was held with
};

const PlaceCase kPlaces[] = {
    {"laud1",
     13,
     1,
     1,
     false,
     -180.0f,
     {436.87f, 318.177f, 1011.997f},
     -180.0f,
     true,
     true,
     {437.108f, 319.137f, 1013.608f},
     0.0f},
    {"laud2",
     14,
     2,
     2,
     false,
     -180.0f,
     {432.197f, 318.177f, 1009.697f},
     -180.0f,
     true,
     true,
     {432.196f, 319.138f, 1011.076f},
     0.0f},
    {"laud3",
     15,
     3,
     3,
     false,
     -270.0f,
     {444.124f, 318.177f, 1020.043f},
     -270.0f,
     true,
     true,
     {443.159f, 319.138f, 1020.154f},
     -90.0f},
    {"laud4",
     16,
     4,
     4,
     true,
     -180.0f,
     {441.312f, 315.358f, 1020.141f},
     -180.0f,
     true,
     true,
     {441.4f, 316.172f, 1021.3f},
     0.0f},
    {"kast",
     9,
     0,
     5,
     true,
     std::nullopt,
     {446.0f, 318.96f, 1023.87f},
     -90.0f,
     false,
     false,
     {444.685f, 319.151f, 1023.75f},
     std::nullopt},
};

TEST_F(HidingTest, EachPlaceHoldsThePlayerUntilOutPutsHimAtItsExit) {
    for (const PlaceCase& k : kPlaces) {
        SCOPED_TRACE(k.volume);
        enterFreshHouse();
        P& c = controller();
        // Standing at the way out, turned off to one side and looking down.
        player().setPosition(k.exit);
        // A yaw of 37 and a pitch of 30 match no held pose, so the hold has to set the yaw and
        // level the camera itself. In the box row 37 also shows that the press leaves the yaw
        // alone.
        player().setEulerAngles({0.0f, 37.0f, 0.0f});
        camera().setLocalEulerAngles({30.0f, 0.0f, 0.0f});
        object("asjadkatte").setActive(true);
        stay(k.volume);
        ASSERT_EQ(caption("koikasjad"), "Hide");
        ASSERT_EQ(c.misasi, k.misasi);

        c.midagitahab();
        EXPECT_EQ(P::mislauall, k.mislauall);
        EXPECT_EQ(P::justpeitis, k.justpeitis);
        EXPECT_EQ(P::peidab, k.hiddenAtPress);
        EXPECT_TRUE(sameYaw(yaw("pohimangija"), k.yawAtPress.value_or(37.0f)));
        EXPECT_TRUE(near(player().position(), k.exit)) << "the press moves nobody";

        frames(1);
        EXPECT_TRUE(P::peidab);
        // The first pass checks the hold as it begins, the second after 30 frames of walking and
        // turning input.
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_TRUE(near(player().position(), k.held));
            EXPECT_TRUE(sameYaw(yaw("pohimangija"), k.heldYaw));
            EXPECT_TRUE(kinematic("pohimangija"));
            EXPECT_EQ(trigger(), k.trigger);
            EXPECT_TRUE(shown("koikasjad"));
            EXPECT_EQ(caption("koikasjad"), "Out");
            if (k.underTable) {
                eh::Quat q = camera().rotation();
                // The camera looks along the world's forward axis, within 1.5 degrees, even though
                // the body is held at -180 or -270. The two checks after it rule out roll and
                // pitch.
                EXPECT_GT(glm::dot(q * eh::kForward, eh::kForward), std::cos(glm::radians(1.5f)));
                EXPECT_NEAR((q * eh::Vec3{1.0f, 0.0f, 0.0f}).y, 0.0f, 1e-3f) << "level";
                EXPECT_NEAR((q * eh::kForward).y, 0.0f, 1e-3f) << "level";
            }
            // Trying to walk and turn away changes nothing while held.
            player().get<eh::FirstPersonController>()->setMove({0.0f, 1.0f});
            player().get<eh::FirstPersonController>()->look(40.0f, 0.0f);
            frames(30);
        }
        // Walking input left on would carry him away from the exit, which is checked to 0.05 one
        // frame after he steps out.
        player().get<eh::FirstPersonController>()->setMove({0.0f, 0.0f});
        EXPECT_FALSE(shown("asjadkatte"));
        // The target has to survive the hold, since the next press uses it to take him out.
        EXPECT_EQ(c.misasi, k.misasi);

        c.midagitahab();
        EXPECT_FALSE(P::peidab);
        EXPECT_EQ(P::mislauall, 0.0f);
        EXPECT_FALSE(c.peidabkastis);
        EXPECT_TRUE(near(player().position(), k.exit));
        EXPECT_TRUE(sameYaw(yaw("pohimangija"), k.exitYaw.value_or(k.heldYaw)));
        EXPECT_FALSE(kinematic("pohimangija"));
        EXPECT_FALSE(trigger());
        EXPECT_FALSE(shown("koikasjad"));
        frames(1);
        EXPECT_FALSE(P::peidab);
        EXPECT_LT(glm::distance(player().position(), k.exit), 0.05f) << "not held any more";
        EXPECT_NEAR(turned(yaw("pohimangija"), yaw("pohikaamera")), 0.0f, 0.01f) << "looks where he walks";
    }
}

TEST_F(HidingTest, PressAtATableWhileHiddenElsewhereDoesNothing) {
    enterHouse();
    P& c = controller();
    player().setPosition(kPlaces[1].exit);
    stay("laud2");
    c.midagitahab();
    // Under laud2 the press does not set peidab; this frame's hold does, and puts him in place.
    frames(1);
    ASSERT_EQ(P::mislauall, 2.0f);
    // 14 is left out because it is his own table, where a press would take him out.
    for (float misasi : {13.0f, 15.0f, 16.0f}) {
        c.misasi = misasi;
        c.midagitahab();
        EXPECT_EQ(P::mislauall, 2.0f) << misasi;
        EXPECT_TRUE(P::peidab) << misasi;
        EXPECT_TRUE(near(player().position(), kPlaces[1].held)) << misasi;
    }
}

TEST_F(HidingTest, JustpeitisClearsAfter2_25sWhileHiddenButUnderTable3IsSetAgainEveryFrame) {
    for (const PlaceCase& k : kPlaces) {
        SCOPED_TRACE(k.volume);
        enterFreshHouse();
        P& c = controller();
        player().setPosition(k.exit);
        stay(k.volume);
        c.midagitahab();
        wait(2.2);
        EXPECT_EQ(P::justpeitis, k.justpeitis);
        // 2.2 s have passed, so 0.05 more reaches the 2.25 s at which the value clears. Table 3
        // goes on to its own checks below.
        if (k.mislauall != 3.0f) {
            wait(0.05);
            EXPECT_EQ(P::justpeitis, 0.0f);
            EXPECT_TRUE(P::peidab);
            continue;
        }
        // Cleared by hand, so the 3 found one frame later can only have been set again by the
        // step.
        P::justpeitis = 0.0f;
        frames(1);
        EXPECT_EQ(P::justpeitis, 3.0f);
        c.midagitahab();
        ASSERT_FALSE(P::peidab);
        // Once he is out the value is no longer renewed, so it has run down to 0 after 2.25 s.
        wait(2.25);
        EXPECT_EQ(P::justpeitis, 0.0f);
    }
}

TEST_F(HidingTest, CabinetShutsBehindThePlayerAndOpensBeforeHeStepsOut) {
    enterHouse();
    P& c = controller();
    const HidingPlace& cabinet = kHidingPlaces[5];
    ASSERT_STREQ(cabinet.volume, "peitukappi");
    stay("arstikapp");
    press("koikasjad");
    wait(2.0);
    ASSERT_FALSE(c.arstikappkinni);
    float open = yaw("arstikapiuks");
    object("asjadkatte").setActive(true);
    stay("peitukappi");
    ASSERT_EQ(caption("lahebpeitu"), "Hide");

    press("lahebpeitu");
    double shutFrom = engine().time();
    EXPECT_TRUE(P::peidab);
    EXPECT_EQ(P::justpeitis, 0.0f);
    EXPECT_EQ(P::mislauall, 0.0f);
    EXPECT_EQ(c.arstikapplahti, 2.0f);
    EXPECT_TRUE(kinematic("pohimangija"));
    EXPECT_TRUE(trigger());
    EXPECT_FALSE(shown("asjadkatte"));
    // Gone while the door shuts, and while the sequences started in every frame of it still hide it; then
    // back for good, reading "Out".
    while (engine().time() < shutFrom + 6.0) {
        frames(1);
        double t = engine().time() - shutFrom;
        SCOPED_TRACE(t);
        if (t < 3.55) {
            EXPECT_FALSE(shown("lahebpeitu"));
        }
        if (t > 3.65) {
            EXPECT_TRUE(shown("lahebpeitu"));
        }
        if (t < 1.75) {
            EXPECT_EQ(c.arstikapplahti, 2.0f);
        }
        if (t > 1.85) {
            EXPECT_EQ(c.arstikapplahti, 0.0f);
        }
        EXPECT_TRUE(near(player().position(), cabinet.held));
        EXPECT_TRUE(sameYaw(yaw("pohimangija"), -85.0f));
        EXPECT_TRUE(sameYaw(yaw("pohikaamera"), -90.0f));
        EXPECT_FALSE(shown("koikasjad"));
    }
    EXPECT_EQ(caption("lahebpeitu"), "Out");
    EXPECT_TRUE(c.arstikappkinni);
    EXPECT_NEAR(turned(open, yaw("arstikapiuks")), -90.0f, 1.0f);

    press("lahebpeitu");
    double outFrom = engine().time();
    EXPECT_EQ(c.arstikapplahti, 1.0f);
    EXPECT_FALSE(shown("lahebpeitu"));
    wait(1.75);
    EXPECT_TRUE(P::peidab);
    EXPECT_TRUE(near(player().position(), cabinet.held));
    while (P::peidab && engine().time() < outFrom + 3.0) frames(1);
    EXPECT_NEAR(engine().time() - outFrom, 1.8, 0.01);
    EXPECT_TRUE(near(player().position(), cabinet.exit));
    EXPECT_FALSE(kinematic("pohimangija"));
    EXPECT_FALSE(trigger());
    EXPECT_FALSE(c.arstikappkinni);
    EXPECT_EQ(c.arstikapplahti, 0.0f);
    EXPECT_NEAR(turned(open, yaw("arstikapiuks")), 0.0f, 1.0f);
}

}  // namespace
