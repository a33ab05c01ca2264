// The doors the doctor opens: a closed, still door in his door-sensing volume stops him while it turns
// open, then he walks on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/doctor_test.h"
#include "tests/support/escape_ready.h"

namespace {

struct DoorCase {
    const char* volume;
    float* lahti;
    bool* kinni;
    float opening;
    const char* sound;
    int turnFrames;  // the wait, in frames of 1/60 s
    // Doors 1, 3, 4 and 5 sit in walls along x; door 2 in one along z.
    bool acrossZ;
    const char* leaf;
    float opens;  // degrees of yaw, + for sense U
};

const DoorCase kDoors[] = {
    {"arstiuks", &puutetundlikkus::uks1lahti, &puutetundlikkus::uks1kinni, 1.0f, "Uks1sound", 108, true,
     "uks1", -90.0f},
    {"arstiuks2", &puutetundlikkus::uks2lahti, &puutetundlikkus::uks2kinni, 1.0f, "uks2audio", 108, false,
     "uks2", -90.0f},
    {"arstiuks3", &puutetundlikkus::uks3lahti, &puutetundlikkus::uks3kinni, 2.0f, "uks3audio", 84, true,
     "uks3", 70.0f},
    {"arstiuks4", &puutetundlikkus::uks4lahti, &puutetundlikkus::uks4kinni, 2.0f, "uks4audio", 84, true,
     "uks4", 70.0f},
    {"arstiuks5", &puutetundlikkus::uks5lahti, &puutetundlikkus::uks5kinni, 2.0f, "uks5audio", 120, true,
     "uks5", -100.0f},
};

class DoorsTest : public DoctorTest {
  protected:
    void SetUp() override {
        enterHouse();
        played();
    }
    // He steps up to the door, its volume just in front of him.
    void doctorWalksInto(const DoorCase& door) {
        eh::Vec3 middle = at(door.volume);
        eh::Vec3 back = door.acrossZ ? eh::Vec3{0.0f, 0.0f, -1.0f} : eh::Vec3{-1.0f, 0.0f, 0.0f};
        placeDoctor({middle.x + back.x, middle.y - 0.985f, middle.z + back.z}, door.acrossZ ? 0.0f : 90.0f);
        frames(1);
    }
    float yaw(const std::string& leaf) { return eh::yawOf(object(leaf).rotation()); }
    // Degrees turned since `before`, in (-180, 180].
    static float turned(float before, float after) { return std::remainder(after - before, 360.0f); }
    // The player's action prompt at the door, as a physics step's report that he stands in its volume
    // gives it. Door 2 offers itself only from its east side.
    std::string promptAt(const DoorCase& door) {
        if (!door.acrossZ) placePlayer({436.0f, 319.14f, 1026.7f});
        player().get<puutetundlikkus>()->onTriggerStay(*object(door.volume).get<eh::Collider>());
        return object("koikasjad").activeInHierarchy() ? caption("koikasjad") : "(none)";
    }
};

TEST_F(DoorsTest, AClosedDoorStopsHimWhileItTurnsOpenThenHeWalksOn) {
    for (const DoorCase& door : kDoors) {
        SCOPED_TRACE(door.volume);
        enterHouse();
        played();
        doctorWalksInto(door);
        EXPECT_EQ(*door.lahti, door.opening);
        EXPECT_TRUE(*door.kinni);
        EXPECT_TRUE(agent().isStopped());
        EXPECT_FALSE(walkCycle().enabled);
        auto sounds = played();
        EXPECT_EQ(sounds, std::vector<std::string>{door.sound});
        frames(door.turnFrames - 1);
        EXPECT_EQ(*door.lahti, door.opening);
        EXPECT_TRUE(agent().isStopped());
        frames(1);
        EXPECT_EQ(*door.lahti, 0.0f);
        EXPECT_FALSE(*door.kinni);
        EXPECT_FALSE(agent().isStopped());
        EXPECT_TRUE(walkCycle().enabled);
    }
}

TEST_F(DoorsTest, Door5OpensForHimWhileItIsLockedForThePlayer) {
    ASSERT_FALSE(P::voti1ukslahti);
    doctorWalksInto(kDoors[4]);
    EXPECT_EQ(P::uks5lahti, 2.0f);
    wait(2.0);
    EXPECT_FALSE(P::uks5kinni);
}

TEST_F(DoorsTest, AnOpenDoorIsLeftAloneAndHeNeverClosesOne) {
    P::uks1kinni = false;
    doctorWalksInto(kDoors[0]);
    EXPECT_EQ(P::uks1lahti, 0.0f);
    EXPECT_FALSE(P::uks1kinni);
    EXPECT_FALSE(agent().isStopped());
    EXPECT_TRUE(played().empty());
}

TEST_F(DoorsTest, ATurningDoorIsLeftAloneUntilItComesIntoHisVolumeAnew) {
    P::uks3lahti = 1.0f;
    doctorWalksInto(kDoors[2]);
    EXPECT_EQ(P::uks3lahti, 1.0f);
    EXPECT_FALSE(agent().isStopped());
    P::uks3lahti = 0.0f;
    frames(1);
    EXPECT_EQ(P::uks3lahti, 0.0f);
    placeDoctor({428.0f, 318.2f, 1019.0f});
    frames(1);
    doctorWalksInto(kDoors[2]);
    EXPECT_EQ(P::uks3lahti, 2.0f);
}

TEST_F(DoorsTest, AtTheEndOfTheTurnHeWalksOnEvenIfHeWasFrozenMeanwhile) {
    doctorWalksInto(kDoors[0]);
    wait(1.0);
    // As when he sees the player hide: stopped, walk cycle off.
    agent().stop();
    walkCycle().enabled = false;
    wait(0.8);
    EXPECT_FALSE(agent().isStopped());
    EXPECT_TRUE(walkCycle().enabled);
}

// While the player is held back at the start of the day, a door the doctor opens turns all the same, and
// the player finds it as it looks: open, offering "Close", and the press turns it back shut.
TEST_F(DoorsTest, ADoorHeOpensWhileThePlayerIsHeldBackTurnsAndOffersClose) {
    for (const DoorCase& door : kDoors) {
        SCOPED_TRACE(door.volume);
        enterHouse(/*door5Unlocked=*/true);
        ASSERT_FALSE(player().activeInHierarchy());
        float shut = yaw(door.leaf);
        doctorWalksInto(door);
        ASSERT_EQ(*door.lahti, door.opening);
        frames(door.turnFrames);
        ASSERT_FALSE(player().activeInHierarchy());
        EXPECT_FALSE(*door.kinni);
        EXPECT_NEAR(turned(shut, yaw(door.leaf)), door.opens, 1.7f);

        // He walks on out of the doorway before the player comes in.
        object("doktor").setActive(false);
        playerArrives();
        EXPECT_NEAR(turned(shut, yaw(door.leaf)), door.opens, 1.7f);
        ASSERT_EQ(promptAt(door), "Close");
        press("koikasjad");
        for (int i = 0; i < 600 && *door.lahti != 0.0f; ++i) frames(1);
        EXPECT_TRUE(*door.kinni);
        EXPECT_NEAR(turned(shut, yaw(door.leaf)), 0.0f, 1.7f);
    }
}

// The hold as a day brings it, the doctor on his own rounds: when the player comes in, every door looks
// as its closed flag says.
TEST_F(DoorsTest, WhenThePlayerComesInEveryDoorLooksAsItsFlagSays) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        enterHouse(/*door5Unlocked=*/false, seed);
        float shut[5];
        for (int i = 0; i < 5; ++i) shut[i] = yaw(kDoors[i].leaf);
        playerArrives();
        // A door still turning settles first.
        auto settled = [] {
            for (const DoorCase& door : kDoors)
                if (*door.lahti != 0.0f) return false;
            return true;
        };
        for (int i = 0; i < 600 && !settled(); ++i) frames(1);
        ASSERT_TRUE(settled());
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(kDoors[i].leaf);
            float opened = std::abs(turned(shut[i], yaw(kDoors[i].leaf)));
            if (*kDoors[i].kinni)
                EXPECT_LT(opened, 1.7f);
            else
                EXPECT_GT(opened, 60.0f);
        }
    }
}

// The house is left while he turns a door open, by a reload or by the escape: his sequence ends with the
// house, and the next house has that door shut and still, offering "Open" like any other.
TEST_F(DoorsTest, ADoorHeIsTurningWhenTheHouseIsLeftIsShutAndStillInTheNextHouse) {
    for (bool escapes : {false, true}) {
        for (const DoorCase& door : kDoors) {
            SCOPED_TRACE(std::string(door.volume) + (escapes ? " escape" : " reload"));
            enterHouse(/*door5Unlocked=*/true);
            float shut = yaw(door.leaf);
            if (escapes) {
                doctor().setActive(false);
                playerArrives();
                doctor().setActive(true);
            }
            doctorWalksInto(door);
            frames(30);
            ASSERT_EQ(*door.lahti, door.opening);
            if (escapes) {
                escapeReady(*player().get<puutetundlikkus>());
                player().get<puutetundlikkus>()->onTriggerStay(
                    *object("pogenemisuksparis").get<eh::Collider>());
                ASSERT_EQ(caption("koikasjad"), "Open");
                press("koikasjad");
                for (int i = 0; i < 700 && scene() != "onnitlused"; ++i) frames(1);
                ASSERT_EQ(scene(), "onnitlused");
            }
            engine().load("mainscene");
            // Kept off his rounds, on which he opens doors of his own.
            doctor().setActive(false);
            playerArrives();
            EXPECT_EQ(*door.lahti, 0.0f);
            EXPECT_TRUE(*door.kinni);
            frames(60);
            EXPECT_NEAR(turned(shut, yaw(door.leaf)), 0.0f, 0.1f);
            EXPECT_EQ(promptAt(door), "Open");
        }
    }
}

}  // namespace
