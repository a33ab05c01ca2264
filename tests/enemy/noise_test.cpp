// The noise of dropped items: a landing on the floor within the drop's 2 s plays the item's sound and
// lures the doctor, unless he chases the player; bounces within 0.5 s are silent.
#include <gtest/gtest.h>

#include "tests/support/doctor_test.h"

namespace {

struct Item {
    const char* name;
    float code;
    int target;
    bool needsDoor5Unlocked;
};
const Item kVoti{"voti", 1.0f, 7, false};
const Item kVoti1{"voti1", 2.0f, 6, true};
const Item kAxe{"axe", 3.0f, 8, true};

class NoiseTest : public DoctorTest {
  protected:
    using L = liikumine;
    // Open hall floor, and the top of the chest of drawers in the hall, which is no "ground".
    static constexpr eh::Vec3 kOverHallFloor{436.0f, 318.6f, 1019.0f};

    // Lets go of the item at `from`, as a drop does, with the drop code of `code`.
    void drop(const Item& item, float code, eh::Vec3 from = kOverHallFloor) {
        P::viskasinasjamaha = code;
        object(item.name).setPosition(from);
        object(item.name).get<eh::Rigidbody>()->setVelocity(eh::Vec3{0.0f});
    }
    // Steps until the item has come to rest on whatever it fell on.
    void land() { wait(0.4); }
};

TEST_F(NoiseTest, ALandingOnTheFloorPlaysTheSoundAndLuresHimWhereDoor5AllowsIt) {
    for (bool unlocked : {false, true})
        for (const Item& item : {kVoti, kVoti1, kAxe}) {
            SCOPED_TRACE(std::string(item.name) + (unlocked ? " unlocked" : " locked"));
            enterHouse(unlocked);
            L::kuhuliigub = 2;
            played();
            drop(item, item.code);
            land();
            EXPECT_EQ(played(), std::vector<std::string>{item.name});
            bool lured = unlocked || !item.needsDoor5Unlocked;
            EXPECT_EQ(L::kuhuliigub, lured ? item.target : 2);
        }
}

TEST_F(NoiseTest, WhileHeChasesThePlayerTheSoundPlaysButTheChaseGoesOn) {
    enterHouse(true);
    placePlayer(doctor().position() + eh::Vec3{-3.0f, 0.9f, 0.0f});
    L::kuhuliigub = 5;
    played();
    drop(kVoti, kVoti.code);
    land();
    EXPECT_EQ(played(), std::vector<std::string>{"voti"});
    EXPECT_EQ(L::kuhuliigub, 5);
}

TEST_F(NoiseTest, WithoutItsOwnDropCodeAnItemLandsSilently) {
    for (float code : {0.0f, 2.0f, 3.0f}) {
        enterHouse(true);
        L::kuhuliigub = 2;
        played();
        drop(kVoti, code);
        land();
        EXPECT_TRUE(played().empty()) << "code " << code;
        EXPECT_EQ(L::kuhuliigub, 2);
    }
}

TEST_F(NoiseTest, OnlyTheFloorCountsAndOnlyWithinTheDropTime) {
    struct Case {
        bool dropTimeOver;
        bool heard;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.dropTimeOver ? "after the drop time" : "within the drop time");
        enterHouse(true);
        L::kuhuliigub = 2;
        played();
        eh::SceneObject& chest = object("chest_of_drawers");
        drop(kVoti, kVoti.code, chest.position() + eh::Vec3{0.0f, 0.8f, 0.0f});
        land();
        EXPECT_TRUE(played().empty());
        // The drop code is cleared when the drop time is up.
        if (c.dropTimeOver) P::viskasinasjamaha = 0.0f;
        // Knocked off the chest onto the floor.
        object("voti").setPosition(kOverHallFloor);
        land();
        EXPECT_EQ(played(), c.heard ? std::vector<std::string>{"voti"} : std::vector<std::string>{});
        EXPECT_EQ(L::kuhuliigub, c.heard ? 7 : 2);
    }
}

TEST_F(NoiseTest, BouncesWithinHalfASecondAreSilentLaterOnesCountAgain) {
    enterHouse(true);
    played();
    // A hand's breadth above the floor: each fall lands within about 0.1 s.
    eh::Vec3 low = kOverHallFloor - eh::Vec3{0.0f, 0.35f, 0.0f};
    drop(kVoti, kVoti.code, low);
    wait(0.2);
    ASSERT_EQ(played(), std::vector<std::string>{"voti"});
    drop(kVoti, kVoti.code, low);
    wait(0.2);
    EXPECT_TRUE(played().empty());
    wait(0.3);
    drop(kVoti, kVoti.code, low);
    wait(0.2);
    EXPECT_EQ(played(), std::vector<std::string>{"voti"});
}

TEST_F(NoiseTest, ALandingWhileHeWaitsAtAHidingPlaceChangesHisTargetButLeavesHimStopped) {
    enterHouse(true);
    playerArrives();
    const HidingPlace& place = hidingPlace("laud2");
    hide(place, 2.0f, 2.0f);
    frames(1);
    placeDoctor({place.exit.x, 318.2f, place.exit.z});
    frames(2);
    ASSERT_EQ(L::kuhuliigub, 0);
    drop(kAxe, kAxe.code);
    land();
    EXPECT_EQ(L::kuhuliigub, 8);
    EXPECT_TRUE(agent().isStopped());
}

}  // namespace
