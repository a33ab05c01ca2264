// The doors the doctor opens: a closed, still door in his door-sensing volume stops him while it turns
// open, then he walks on.
#include <gtest/gtest.h>

#include "tests/enemy/doctor_test.h"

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
};

const DoorCase kDoors[] = {
    {"arstiuks", &puutetundlikkus::uks1lahti, &puutetundlikkus::uks1kinni, 1.0f, "Uks1sound", 108, true},
    {"arstiuks2", &puutetundlikkus::uks2lahti, &puutetundlikkus::uks2kinni, 1.0f, "uks2audio", 108, false},
    {"arstiuks3", &puutetundlikkus::uks3lahti, &puutetundlikkus::uks3kinni, 2.0f, "uks3audio", 84, true},
    {"arstiuks4", &puutetundlikkus::uks4lahti, &puutetundlikkus::uks4kinni, 2.0f, "uks4audio", 84, true},
    {"arstiuks5", &puutetundlikkus::uks5lahti, &puutetundlikkus::uks5kinni, 2.0f, "uks5audio", 120, true},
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

}  // namespace
