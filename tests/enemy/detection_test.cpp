// Detection: a player in the open is chased; a player seen hiding is waited for in front of his hiding
// place with the thought on screen; the doctor walks fast only while he chases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemy/ajataga.h"
#include "enemy/seen_hiding.h"
#include "tests/support/doctor_test.h"

namespace {

class DetectionTest : public DoctorTest {
  protected:
    using L = liikumine;

    void SetUp() override {
        // The argument unlocks door 5.
        enterHouse(true);
        playerArrives();
    }
    ajataga& detection() { return *object("ajataga").get<ajataga>(); }
    bool thoughtShown() { return object("motetekst").activeInHierarchy(); }
    // The doctor walks up to the hiding place from its exit side, close enough for his detection volume.
    void doctorComesTo(const HidingPlace& place) {
        // The exit is given at the height of the player's body and the doctor is placed by his
        // feet: 319.14 less 0.94 is the floor's 318.2. The frame after it lets the contact be
        // reported.
        placeDoctor({place.exit.x, place.exit.y - 0.94f, place.exit.z});
        frames(1);
    }
    void expectWaitingAt(eh::Vec3 spot) {
        EXPECT_LT(glm::distance(doctor().position(), spot), 0.1f);
        EXPECT_EQ(L::kuhuliigub, 0);
        EXPECT_TRUE(agent().isStopped());
        EXPECT_FALSE(walkCycle().enabled);
        EXPECT_TRUE(detection().ootabetvaljatuleks);
        EXPECT_TRUE(thoughtShown());
        EXPECT_EQ(text("motetekst"), "I think he can see me!");
    }
    // The target is the value the test itself put in kuhuliigub beforehand; finding it unchanged
    // shows that neither a chase nor a wait began.
    void expectLeftAlone(int target) {
        EXPECT_EQ(L::kuhuliigub, target);
        EXPECT_FALSE(detection().ootabetvaljatuleks);
        EXPECT_FALSE(thoughtShown());
        EXPECT_FALSE(agent().isStopped());
    }
};

TEST_F(DetectionTest, APlayerInTheOpenIsChasedWhenHeComesIntoEitherVolume) {
    // Sight reaches 4.6 ahead; detection 1.5 round him.
    const eh::Vec3 ahead[] = {{0.0f, 0.9f, 3.5f}, {-1.2f, 0.9f, 0.0f}};
    // The first offset, 3.5 ahead, is beyond the detection volume and tests sight alone; the
    // second, 1.2 to the side, tests detection. Each pass first parts the two for a frame and puts
    // the target back to 1, or the 5 of the pass before would satisfy the check.
    for (eh::Vec3 offset : ahead) {
        L::kuhuliigub = 1;
        placeDoctor({440.0f, 318.2f, 1017.0f});
        placePlayer({428.0f, 319.14f, 1019.0f});
        frames(1);
        ASSERT_EQ(L::kuhuliigub, 1);
        placePlayer(doctor().position() + offset);
        frames(1);
        EXPECT_EQ(L::kuhuliigub, 5);
    }
}

TEST_F(DetectionTest, SeenJustAfterHidingUnderTables1To4OrInTheBoxHeWaitsThere) {
    struct Case {
        const char* place;
        float justpeitis;
        float mislauall;
    };
    for (Case c : {Case{"laud1", 1, 1}, Case{"laud2", 2, 2}, Case{"laud3", 3, 3}, Case{"laud4", 4, 4},
                   Case{"kast", 5, 0}}) {
        SCOPED_TRACE(c.place);
        enterHouse(true);
        playerArrives();
        const HidingPlace& place = hidingPlace(c.place);
        // hide() is given the two values directly, with no button press or waiting time. For a
        // table both carry its number; the box has 5 and 0.
        hide(place, c.justpeitis, c.mislauall);
        frames(1);
        doctorComesTo(place);
        eh::Vec3 here = doctor().position();
        // In the box he is frozen where he stands.
        eh::Vec3 spot = c.justpeitis <= 4 ? kWaitingSpots[static_cast<std::size_t>(c.justpeitis) - 1] : here;
        expectWaitingAt(spot);
        // Half a second more shows that the wait holds and is not just the state of the frame of
        // contact.
        frames(30);
        expectWaitingAt(spot);
        if (c.justpeitis == 1) {
            EXPECT_EQ(agent().destination(), at("navmeshagent1"));
        }
    }
}

TEST_F(DetectionTest, AfterHidingHeIsSeenOnlyInTheFirst2Point25Seconds) {
    struct Case {
        const char* place;
        double after;  // seconds from the press to the doctor's coming
        bool seen;
    };
    const Case cases[] = {{"laud1", 1.9, true},  {"laud1", 2.5, false}, {"laud2", 1.9, true},
                          {"laud2", 2.5, false}, {"laud3", 1.9, true},  {"laud3", 2.5, false},
                          {"laud4", 1.9, true},  {"laud4", 2.5, false}, {"kast", 1.9, true},
                          {"kast", 2.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " after " + std::to_string(c.after));
        enterHouse(true);
        playerArrives();
        L::kuhuliigub = 1;
        placeDoctor({428.0f, 318.2f, 1019.0f});
        const HidingPlace& place = hidingPlace(c.place);
        hideAt(place);
        wait(c.after);
        ASSERT_TRUE(P::peidab);
        doctorComesTo(place);
        if (c.seen) {
            std::size_t table = static_cast<std::size_t>(P::mislauall);
            expectWaitingAt(table ? kWaitingSpots[table - 1] : doctor().position());
        } else {
            expectLeftAlone(1);
        }
    }
}

TEST_F(DetectionTest, HidingFromAChaseTooLateHeIsSeenWhenTheDoctorCatchesUp) {
    struct Case {
        const char* place;
        eh::Vec3 doctorFrom;  // some 3 to 4 away, on his side of the hiding place
    };
    const Case cases[] = {{"laud1", {437.6f, 318.2f, 1014.8f}},
                          {"laud2", {433.5f, 318.2f, 1013.5f}},
                          {"laud4", {439.0f, 315.36f, 1022.5f}},
                          {"kast", {444.0f, 318.2f, 1022.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        enterHouse(true);
        playerArrives();
        const HidingPlace& place = hidingPlace(c.place);
        hideAt(place);
        placeDoctor(c.doctorFrom);
        // The chase is set by hand after the player has hidden, so the doctor is already running
        // when the hiding place comes within his reach.
        L::kuhuliigub = 5;
        // He runs on to where the player hides, as near as he can get, and sees him there.
        for (int i = 0; i < 120 && !detection().ootabetvaljatuleks; ++i) frames(1);
        ASSERT_TRUE(detection().ootabetvaljatuleks);
        std::size_t table = static_cast<std::size_t>(P::mislauall);
        expectWaitingAt(table ? kWaitingSpots[table - 1] : doctor().position());
    }
}

TEST_F(DetectionTest, OnceJustpeitisIsClearedAHiddenPlayerIsLeftAlone) {
    for (const char* name : {"laud1", "laud2", "laud3", "laud4", "kast"}) {
        SCOPED_TRACE(name);
        L::kuhuliigub = 1;
        const HidingPlace& place = hidingPlace(name);
        // The player is hidden, but with justpeitis at 0, as it stands once the time for being
        // seen has run out.
        hide(place, 0.0f, 0.0f);
        frames(1);
        doctorComesTo(place);
        expectLeftAlone(1);
        // The house is not entered anew for each place, so he is taken away for a frame; the next
        // place then begins with a fresh contact.
        placeDoctor({428.0f, 318.2f, 1019.0f});
        frames(1);
    }
}

// The limit itself counts as unseen: at 443.9 he sees the player, at exactly 444.0 he does not.
TEST_F(DetectionTest, UnderTable3HeSeesThePlayerOnlyFromWestOfX444) {
    struct Case {
        float x;
        bool seen;
    };
    for (Case c : {Case{443.9f, true}, Case{444.0f, false}, Case{444.5f, false}}) {
        SCOPED_TRACE(c.x);
        enterHouse(true);
        playerArrives();
        L::kuhuliigub = 1;
        hide(hidingPlace("laud3"), 3.0f, 3.0f);
        frames(1);
        placeDoctor({c.x, 318.2f, 1018.7f});
        frames(1);
        if (c.seen) {
            expectWaitingAt(kWaitingSpots[2]);
        } else {
            expectLeftAlone(1);
        }
    }
}

TEST_F(DetectionTest, APlayerInTheMedicineCabinetIsNeverSeen) {
    L::kuhuliigub = 1;
    const HidingPlace& cabinet = hidingPlace("peitukappi");
    hide(cabinet, 0.0f, 0.0f);
    frames(1);
    for (eh::Vec3 feet :
         {eh::Vec3{cabinet.exit.x, 318.2f, cabinet.exit.z}, eh::Vec3{434.9f, 318.2f, 1012.8f}}) {
        placeDoctor(feet);
        frames(1);
        expectLeftAlone(1);
        placeDoctor({428.0f, 318.2f, 1019.0f});
        frames(1);
    }
}

// The first contact puts him on the waiting spot. A later one, while he still waits, must stop him
// and set the target to 0 again but leave him where he stands.
TEST_F(DetectionTest, TouchingHimAgainWhileHeWaitsFreezesAgainWithoutPlacingHimAgain) {
    const HidingPlace& place = hidingPlace("laud2");
    hide(place, 2.0f, 2.0f);
    frames(1);
    doctorComesTo(place);
    expectWaitingAt(kWaitingSpots[1]);
    // A noise lures him meanwhile; he stays stopped.
    L::kuhuliigub = 7;
    placeDoctor({428.0f, 318.2f, 1019.0f});
    frames(1);
    // The frame away from the player must not touch the lure's target; only the new contact below
    // sets it to 0.
    EXPECT_EQ(L::kuhuliigub, 7);
    eh::Vec3 elsewhere{433.4f, 318.2f, 1010.6f};
    placeDoctor(elsewhere, 90.0f);
    frames(1);
    EXPECT_LT(glm::distance(doctor().position(), elsewhere), 0.1f);
    EXPECT_EQ(L::kuhuliigub, 0);
    EXPECT_TRUE(agent().isStopped());
    EXPECT_TRUE(thoughtShown());
    // Turned to the player again, away from where he was put facing.
    eh::Vec3 toPlayer = player().position() - elsewhere;
    // Yaw 0 looks along +z and grows towards +x, hence atan2(x, z): a player due +x of him gives
    // 90 degrees.
    EXPECT_NEAR(eh::yawOf(doctor().rotation()), glm::degrees(std::atan2(toPlayer.x, toPlayer.z)), 1.0f);
}

// The target turns to 5 within the first frame, yet the speed is still 1.4 at its end; 2.5 and the
// doubled walk cycle show one frame later.
TEST_F(DetectionTest, ThePlayerComingOutIsChasedAtOnceAndFasterFromTheNextFrame) {
    const HidingPlace& place = hidingPlace("laud4");
    hide(place, 4.0f, 4.0f);
    frames(1);
    doctorComesTo(place);
    frames(30);
    EXPECT_EQ(agent().speed(), 1.4f);
    EXPECT_EQ(walkCycle().speed, 1.0f);
    // Clears the hiding state by hand, in place of the player's own way out.
    P::peidab = false;
    P::mislauall = 0.0f;
    frames(1);
    EXPECT_EQ(L::kuhuliigub, 5);
    EXPECT_FALSE(agent().isStopped());
    EXPECT_TRUE(walkCycle().enabled);
    EXPECT_FALSE(thoughtShown());
    EXPECT_FALSE(detection().ootabetvaljatuleks);
    EXPECT_EQ(agent().speed(), 1.4f);
    frames(1);
    EXPECT_EQ(agent().speed(), 2.5f);
    EXPECT_EQ(walkCycle().speed, 2.0f);
    EXPECT_EQ(agent().destination(), player().position());
}

TEST_F(DetectionTest, AfterAChaseHeWalksSlowlyAgain) {
    // 4 away is outside the detection volume of 1.5, so that volume cannot set the target back to
    // 5 once the test ends the chase.
    placePlayer(doctor().position() + eh::Vec3{-4.0f, 0.9f, 0.0f});
    L::kuhuliigub = 5;
    // Here the target is 5 before the frame begins, so the fast speed is there after a single
    // frame, unlike when detection sets it during the frame.
    frames(1);
    EXPECT_EQ(agent().speed(), 2.5f);
    L::kuhuliigub = 2;
    frames(1);
    EXPECT_EQ(agent().speed(), 1.4f);
    EXPECT_EQ(walkCycle().speed, 1.0f);
}

}  // namespace
