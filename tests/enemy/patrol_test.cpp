// The doctor's walk: his start draw, the way points and their arrival rules, giving up a chase, walking to
// items, and the squeak cycle.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"
#include "tests/support/doctor_test.h"

namespace {

class PatrolTest : public DoctorTest {
  protected:
    using L = liikumine;

    // The doctor's own start draws come first in his first frame: the squeak draw, then the target.
    static int startDraw(std::uint64_t seed) {
        eh::Random replay(seed);
        replay.range(1, 30);
        return replay.range(1, 5);
    }
    eh::Vec3 destination() { return agent().destination().value_or(eh::Vec3{0.0f}); }
};

TEST_F(PatrolTest, StartDrawsOneToFourAndLockedDoor5TurnsThreeAndFourIntoOne) {
    std::set<int> drawn;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        int draw = startDraw(seed);
        drawn.insert(draw);
        enterHouse(false, seed);
        EXPECT_EQ(L::kuhuliigub, draw == 3 || draw == 4 ? 1 : draw) << "seed " << seed;
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(PatrolTest, EachNewDayDrawsAgain) {
    enterHouse(true, 3);
    L::kuhuliigub = 5;
    // The next day's house, with the target as the day before left it.
    engine().load("mainscene");
    frames(1);
    EXPECT_NE(L::kuhuliigub, 5);
}

TEST_F(PatrolTest, WhileDoor5IsLockedCabinetAndValisuksTurnIntoTheCellarAtOnce) {
    for (int target : {3, 4}) {
        enterHouse();
        L::kuhuliigub = target;
        frames(1);
        EXPECT_EQ(L::kuhuliigub, 1);
        frames(1);
        EXPECT_EQ(destination(), at("kelder"));
    }
}

TEST_F(PatrolTest, OnceDoor5IsUnlockedHeWalksToTheCabinetAndValisuks) {
    enterHouse(true);
    L::kuhuliigub = 3;
    frames(1);
    EXPECT_EQ(L::kuhuliigub, 3);
    EXPECT_EQ(destination(), at("arstikabinet"));
    L::kuhuliigub = 4;
    frames(1);
    EXPECT_EQ(destination(), at("Valisuks"));
}

TEST_F(PatrolTest, InTheCellarHeStaysWhileDoor5IsLocked) {
    enterHouse();
    ASSERT_EQ(L::kuhuliigub, 1);
    wait(20.0);
    EXPECT_EQ(L::kuhuliigub, 1);
    EXPECT_LT(glm::distance(doctor().position(), at("kelder")), 0.5f);
}

TEST_F(PatrolTest, InTheCellarHeDrawsAgainOnceDoor5IsUnlocked) {
    enterHouse();
    P::voti1ukslahti = true;
    // Drawing the cellar again keeps him there for a frame, so within a few frames he has another target.
    for (int i = 0; i < 30 && L::kuhuliigub == 1; ++i) frames(1);
    EXPECT_NE(L::kuhuliigub, 1);
}

TEST_F(PatrolTest, PlayerUnderTable4SendsHimFromTheCellarToTheCabinetOnlyOnceDoor5IsUnlocked) {
    struct Case {
        bool unlocked;
        int target;
        const char* goal;
    };
    for (Case c : {Case{false, 1, "kelder"}, Case{true, 3, "arstikabinet"}}) {
        enterHouse(c.unlocked);
        L::kuhuliigub = 1;
        hide(hidingPlace("laud4"), 0.0f, 4.0f);
        frames(1);
        EXPECT_EQ(L::kuhuliigub, c.target) << "unlocked " << c.unlocked;
        EXPECT_EQ(destination(), at(c.goal));
    }
}

TEST_F(PatrolTest, AtTheEscapeDoorHeDrawsAgain) {
    enterHouse();
    L::kuhuliigub = 2;
    placeDoctor(at("pogenemisuks"));
    frames(1);
    EXPECT_TRUE(L::kuhuliigub >= 1 && L::kuhuliigub <= 4);
}

TEST_F(PatrolTest, AChaseIsGivenUpBeyond10ButNotAtExactly10) {
    struct Case {
        float away;
        int target;
    };
    for (Case c : {Case{10.0f, 5}, Case{10.5f, 1}}) {
        enterHouse();
        // Still in the held-back start: the player is out of the world and stays where he is put.
        eh::Vec3 d = doctor().position();
        placePlayer(d + eh::Vec3{c.away, 0.0f, 0.0f});
        L::kuhuliigub = 5;
        frames(1);
        EXPECT_EQ(L::kuhuliigub, c.target) << "at " << c.away;
    }
}

TEST_F(PatrolTest, AChaseIsGivenUpWhenThePlayerHidesUnlessHeHasJustHidden) {
    struct Case {
        float justpeitis;
        int target;
    };
    for (Case c : {Case{0.0f, 1}, Case{2.0f, 5}}) {
        enterHouse();
        placePlayer(doctor().position() + eh::Vec3{3.0f, 0.9f, 0.0f});
        L::kuhuliigub = 5;
        P::peidab = true;
        P::justpeitis = c.justpeitis;
        frames(1);
        EXPECT_EQ(L::kuhuliigub, c.target) << "justpeitis " << c.justpeitis;
        // Given up, he is sent to the cellar in that very frame.
        EXPECT_EQ(destination(), c.target == 1 ? at("kelder") : player().position());
    }
}

TEST_F(PatrolTest, ALuringItemLeadsHimWhereverItIsNowAndArrivingDrawsAgain) {
    const struct {
        int target;
        const char* item;
    } cases[] = {{6, "voti1"}, {7, "voti"}, {8, "axe"}};
    for (auto c : cases) {
        enterHouse(true);
        L::kuhuliigub = c.target;
        frames(1);
        EXPECT_EQ(destination(), at(c.item)) << c.item;
        // Picked up again and carried off: he follows it.
        object(c.item).get<eh::Rigidbody>()->setKinematic(true);
        object(c.item).setPosition({437.0f, 319.0f, 1019.0f});
        frames(1);
        EXPECT_EQ(destination(), at(c.item)) << c.item;
        object(c.item).setPosition(doctor().position() + eh::Vec3{0.2f, 0.0f, 0.0f});
        frames(1);
        EXPECT_TRUE(L::kuhuliigub >= 1 && L::kuhuliigub <= 4) << c.item;
    }
}

TEST_F(PatrolTest, SqueaksComeAtLeast10SecondsApart) {
    enterHouse();
    std::vector<double> squeaks;
    while (engine().time() < 150.0) {
        frames(1);
        for (auto& sound : played())
            if (sound.rfind("squeak", 0) == 0) squeaks.push_back(engine().time());
    }
    ASSERT_GE(squeaks.size(), 2u);
    for (std::size_t i = 1; i < squeaks.size(); ++i) EXPECT_GE(squeaks[i] - squeaks[i - 1], 10.0 - 1e-6);
}

TEST_F(PatrolTest, ASqueakDrawnAtTheStartPlaysInTheFirstFrameAndTheNextComes10SecondsLaterAtTheEarliest) {
    std::uint64_t seed = 1;
    auto squeakDraw = [](std::uint64_t s) {
        eh::Random replay(s);
        int k = replay.range(1, 30);
        return k == 5 || k == 17 || k == 23;
    };
    while (!squeakDraw(seed)) ++seed;
    enterHouse(false, seed);
    auto first = played();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("squeak", 0), 0u);
    EXPECT_EQ(doctor().get<liikumine>()->kasqueak, 0);
    while (engine().time() < 10.0 - 1e-6) {
        frames(1);
        EXPECT_TRUE(played().empty()) << "at " << engine().time();
    }
}

}  // namespace
