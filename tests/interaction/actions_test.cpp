// The action button: one press acts on what the last prompt recorded, and always ends with the button hidden.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sstream>

#include "enemy/liikumine.h"
#include "tests/support/escape_ready.h"
#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

class ActionTest : public HouseTest {
  protected:
    // Shows the action button as a prompt would, with that target, and presses it.
    void pressWith(float misasi) {
        object("koikasjad").setActive(true);
        controller().misasi = misasi;
        press("koikasjad");
    }
    std::vector<std::string> played() { return engine().audio().takePlayed(); }
};

// What each target's press does, told by what the player would notice next.
struct Effect {
    float misasi;
    // Has to be false in a fresh house as well as true after its own press, because it is also
    // evaluated after the presses for other targets.
    std::function<bool(P&)> happened;
};

// An opening press leaves 1 in uks1lahti and uks2lahti but 2 in uks3lahti, uks4lahti and
// uks5lahti. Targets 0, 9 and 13 to 16 have no row, so for them every row must stay false.
const Effect kEffects[] = {
    {1, [](P& c) { return c.arstikapplahti == 1.0f; }},
    {2, [](P&) { return P::uks1lahti == 1.0f; }},
    {3, [](P&) { return P::uks2lahti == 1.0f; }},
    {4, [](P& c) { return c.arstikapp2lahti == 1.0f; }},
    {5, [](P&) { return P::uks3lahti == 2.0f; }},
    {6, [](P&) { return P::uks4lahti == 2.0f; }},
    {7, [](P&) { return P::uks5lahti == 2.0f; }},
    {8, [](P& c) { return c.tahabseifiavada == 1.0f; }},
    {10, [](P&) { return !P::pulkpeal; }},
    {11, [](P&) { return !P::pulk1peal; }},
    {12, [](P& c) { return c.fridgelahti == 1; }},
    {20, [](P&) { return P::pogenenud; }},
};

TEST_F(ActionTest, EachTargetActsOnItsOwnThingAndOnlyHidingBringsTheButtonBack) {
    for (float misasi : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f,
                         13.0f, 14.0f, 15.0f, 16.0f, 20.0f}) {
        SCOPED_TRACE(misasi);
        enterFreshHouse();
        pressWith(misasi);
        // Hiding brings the button back in the same frame, reading "Out".
        bool hides = misasi == 9.0f || (misasi >= 13.0f && misasi <= 16.0f);
        EXPECT_EQ(shown("koikasjad"), hides);
        EXPECT_EQ(controller().misasi, misasi);
        for (const Effect& e : kEffects) EXPECT_EQ(e.happened(controller()), e.misasi == misasi) << e.misasi;
    }
}

TEST_F(ActionTest, PressWhoseConditionFailsOnlyHidesTheButton) {
    struct Case {
        const char* what;
        float misasi;
        std::function<void(P&)> given;
    };
    const Case cases[] = {
        {"cabinet 1 already open", 1, [](P& c) { c.arstikappkinni = false; }},
        {"cabinet 2 already open", 4, [](P& c) { c.arstikapp2kinni = false; }},
        {"cabinet 2 still opening", 4, [](P& c) { c.arstikapp2lahti = 1; }},
        {"door 1 turning", 2, [](P&) { P::uks1lahti = 2; }},
        {"door 3 turning", 5, [](P&) { P::uks3lahti = 1; }},
        {"door 5 turning", 7, [](P&) { P::uks5lahti = 1; }},
        {"stick already down", 10, [](P&) { P::pulkpeal = false; }},
        {"stick 1 already down", 11, [](P&) { P::pulk1peal = false; }},
        {"safe already open", 8, [](P& c) { c.seiflahti = true; }},
    };
    enterHouse();
    P& c = controller();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.given(c);
        // Taken after the case has spoiled its condition, so the press is compared with that state
        // and not with a resting house: for "door 1 turning", uks1lahti is 2 here and must still
        // be 2 afterwards.
        float before[] = {P::uks1lahti, P::uks3lahti, P::uks5lahti, c.arstikapplahti, c.arstikapp2lahti};
        bool kinni[] = {P::uks1kinni, P::uks3kinni, P::uks5kinni, P::pulkpeal, P::pulk1peal};
        played();
        pressWith(k.misasi);
        EXPECT_FALSE(shown("koikasjad"));
        EXPECT_EQ(c.tahabseifiavada, 0.0f);
        EXPECT_TRUE(played().empty());
        float after[] = {P::uks1lahti, P::uks3lahti, P::uks5lahti, c.arstikapplahti, c.arstikapp2lahti};
        bool kinniAfter[] = {P::uks1kinni, P::uks3kinni, P::uks5kinni, P::pulkpeal, P::pulk1peal};
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
        EXPECT_TRUE(std::equal(std::begin(kinni), std::end(kinni), std::begin(kinniAfter)));
        // Put the house back for the next case.
        gameRegistry().resetClassVariables();
        P::pulkpeal = P::pulk1peal = true;
        // These fields live in the one controller used for the whole loop, so they are put back by
        // hand. A new case that disturbs another of its fields needs a line here, or its state
        // leaks into the next case.
        c.arstikappkinni = c.arstikapp2kinni = true;
        c.arstikapp2lahti = 0;
        c.seiflahti = false;
        P::uks1kinni = P::uks3kinni = P::uks5kinni = true;
    }
}

TEST_F(ActionTest, DoorAlarmSendsTheDoctorToHisCabinetOnlyOnceDoor5IsUnlockedAndNeverStopsAChase) {
    struct Case {
        bool unlocked;
        int target;
        int after;
    };
    const Case cases[] = {{false, 1, 1}, {false, 0, 0}, {true, 1, 3},
                          {true, 7, 3},  {true, 0, 3},  {true, 5, 5}};
    enterHouse();
    for (float door : {2.0f, 3.0f, 5.0f, 6.0f, 7.0f})
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message()
                         << "misasi " << door << " unlocked " << k.unlocked << " target " << k.target);
            P::voti1ukslahti = k.unlocked;
            liikumine::kuhuliigub = k.target;
            pressWith(door);
            EXPECT_EQ(liikumine::kuhuliigub, k.after);
            // Let the door come to rest before it is worked again.
            wait(2.1);
        }
}

// The alarm depends on voti1ukslahti, which this same press sets. The doctor going from 2 to 3
// therefore shows that the unlocking comes before the alarm is decided, and the unlocking sound
// must come before the door's own.
TEST_F(ActionTest, KeyInHandUnlocksDoor5AndOpensItInOnePressWhichAlsoAlarms) {
    enterHouse();
    P& c = controller();
    c.voti1kaes = true;
    liikumine::kuhuliigub = 2;
    played();
    pressWith(7);
    EXPECT_TRUE(P::voti1ukslahti);
    EXPECT_EQ(P::uks5lahti, 2.0f);
    EXPECT_FALSE(P::uks5kinni);
    EXPECT_EQ(played(), (std::vector<std::string>{"uks5lahtissss", "uks5audio"}));
    EXPECT_EQ(liikumine::kuhuliigub, 3);
}

TEST_F(ActionTest, KeyDroppedWhileTheOpenPromptWasUpTurnsDoor5WithoutUnlockingIt) {
    enterHouse();
    liikumine::kuhuliigub = 2;
    played();
    // Neither the key is held nor the lock open, yet the press turns the door. The lock state
    // shows only in what is absent: no unlocking sound, and the doctor keeps his target 2.
    pressWith(7);
    EXPECT_FALSE(P::voti1ukslahti);
    EXPECT_EQ(P::uks5lahti, 2.0f);
    EXPECT_EQ(played(), std::vector<std::string>{"uks5audio"});
    EXPECT_EQ(liikumine::kuhuliigub, 2);
}

// A stick hangs as a kinematic body, and its press makes it dynamic so that it falls. The blocker
// is still solid 30 frames after the first press, and becomes a trigger, which can be walked
// through, with the second.
TEST_F(ActionTest, FirstStickOffFallsAndFreesTheBlockerSecondOnlyFalls) {
    enterHouse();
    float y = object("pulk1body").position().y;
    EXPECT_TRUE(kinematic("pulkbody"));
    EXPECT_TRUE(kinematic("pulk1body"));

    played();
    pressWith(11);
    EXPECT_EQ(played(), std::vector<std::string>{"pulk1audio"});
    EXPECT_FALSE(kinematic("pulk1body"));
    EXPECT_TRUE(kinematic("pulkbody"));
    frames(30);
    EXPECT_LT(object("pulk1body").position().y, y - 0.1f);
    EXPECT_FALSE(volume("takistab").isTrigger());

    pressWith(10);
    EXPECT_EQ(played(), std::vector<std::string>{"pulkaudio"});
    EXPECT_FALSE(kinematic("pulkbody"));
    // The same frame's step opens the way.
    EXPECT_TRUE(volume("takistab").isTrigger());
    frames(60);
    EXPECT_TRUE(volume("takistab").isTrigger());
}

struct ContainerCase {
    const char* volume;
    const char* leaf;
    float opens;  // degrees, + for sense U
    // Seconds from the press until the closed flag drops. It follows from the angle at 50 degrees
    // a second: 90 / 50 = 1.8 and 100 / 50 = 2.0, so the two fields change together.
    double hold;
    std::function<bool(P&)> shut;
};

const ContainerCase kContainers[] = {
    {"arstikapp", "arstikapiuks", 90.0f, 1.8, [](P& c) { return c.arstikappkinni; }},
    {"arstikapp2", "arstikapp2", 90.0f, 1.8, [](P& c) { return c.arstikapp2kinni; }},
    {"fridge", "fridgeuks", -100.0f, 2.0, [](P& c) { return c.fridgekinni; }},
};

TEST_F(ActionTest, CabinetsAndTheFridgeOpenOnceAndStayOpen) {
    enterHouse();
    for (const ContainerCase& k : kContainers) {
        SCOPED_TRACE(k.volume);
        float shut = yaw(k.leaf);
        stay(k.volume);
        ASSERT_TRUE(shown("koikasjad"));
        EXPECT_EQ(caption("koikasjad"), "Open");
        press("koikasjad");
        EXPECT_TRUE(k.shut(controller()));
        // Stops one frame short, so that the flag must change on exactly the frame that completes
        // the hold. The 1.7 degrees allowed below are two frames of turning: 2 * 50 / 60 = 1.67.
        wait(k.hold - kDt);
        EXPECT_TRUE(k.shut(controller()));
        frames(1);
        EXPECT_FALSE(k.shut(controller()));
        EXPECT_NEAR(turned(shut, yaw(k.leaf)), k.opens, 1.7f);
        frames(30);
        EXPECT_NEAR(turned(shut, yaw(k.leaf)), k.opens, 1.7f);
        // Open for good: no second offer.
        stay(k.volume);
        EXPECT_FALSE(shown("koikasjad"));
    }
}

TEST_F(ActionTest, EscapeIsCountedOncePerVisitAndTheDoctorVanishes) {
    enterHouse(eh::Store::inMemory(), true);
    escapeReady(controller());
    // Starting from 4 tells adding one apart from merely storing 1. The second press must leave 5,
    // because pogenenud is already set for this visit.
    game_->store().setInt("mitmespogenemine", 4);
    float shut = yaw("pogenemisuks");
    stay("pogenemisuksparis");
    press("koikasjad");
    EXPECT_EQ(game_->store().getInt("mitmespogenemine", 0), 5);
    EXPECT_TRUE(P::pogenenud);
    EXPECT_FALSE(shown("doktor"));
    EXPECT_TRUE(controller().pogenemisukskeerlebs);

    stay("pogenemisuksparis");
    press("koikasjad");
    EXPECT_EQ(game_->store().getInt("mitmespogenemine", 0), 5);

    // The door has been turning since the first press, and the second one has already used a frame
    // of its 2 s. Two frames are therefore taken off here, and the single frame below completes
    // the turn.
    wait(2.0 - 2 * kDt);
    EXPECT_TRUE(controller().pogenemisukskeerlebs);
    frames(1);
    EXPECT_FALSE(controller().pogenemisukskeerlebs);
    EXPECT_NEAR(turned(shut, yaw("pogenemisuks")), 100.0f, 1.7f);
}

TEST_F(ActionTest, EscapeCountStopsAtTheLargestStoredNumber) {
    enterHouse();
    // One more than INT_MAX would overflow a signed int, which is undefined behaviour, so the
    // count has to stay where it is.
    game_->store().setInt("mitmespogenemine", INT_MAX);
    pressWith(20);
    EXPECT_EQ(game_->store().getInt("mitmespogenemine", 0), INT_MAX);
}

TEST_F(ActionTest, EscapeIsOnDiskAtOnceSoQuittingDuringTheEndingLosesNothing) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("eh-escape-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    std::ostringstream log;
    enterHouse(eh::Store::open(dir / "store.db", log));
    // No escape prompt on the way: only the press itself may save.
    pressWith(20);
    EXPECT_FALSE(game_->store().pending("mitmespogenemine"));
    EXPECT_EQ(eh::Store::open(dir / "store.db", log)->getInt("mitmespogenemine", 0), 1);
    game_.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
