// A day in the house starts afresh; a new run starts only on day 1, and a lost day keeps the safe code, the
// sticks that are down and the lock of door 5.
#include <gtest/gtest.h>

#include <set>

#include "flow/surnudstseen.h"
#include "interaction/spawn_rows.h"
#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

class StartupTest : public HouseTest {};

TEST_F(StartupTest, DayOneStartsANewRun) {
    P::pulkpeal = false;
    P::voti1ukslahti = true;
    P::oigeparool = "1234";
    auto store = eh::Store::inMemory();
    store->setInt("pulkees", 1);
    store->setInt("pulk1ees", 1);
    enterHouse(std::move(store));
    EXPECT_TRUE(P::pulkpeal);
    EXPECT_TRUE(P::pulk1peal);
    EXPECT_FALSE(P::voti1ukslahti);
    ASSERT_TRUE(P::oigeparool);
    EXPECT_NE(*P::oigeparool, "1234");
    EXPECT_EQ(game_->store().getInt("pulkees", -1), 0);
    EXPECT_EQ(game_->store().getInt("pulk1ees", -1), 0);
    EXPECT_TRUE(kinematic("pulkbody"));
    EXPECT_FALSE(volume("takistab").isTrigger());
    EXPECT_FALSE(shown("koikasjad"));
    EXPECT_FALSE(shown("lahebpeitu"));
    EXPECT_FALSE(shown("jutustavtext"));
}

TEST_F(StartupTest, LostDayKeepsTheCodeTheSticksDownAndDoor5UnlockedAndResetsTheRest) {
    enterHouse();
    std::string code = *P::oigeparool;
    // Day 1: a stick knocked down, door 5 unlocked and open, the player under a table, the ending flags up.
    P::pulkpeal = false;
    P::voti1ukslahti = true;
    P::uks5kinni = P::uks1kinni = false;
    P::peidab = true;
    P::mislauall = 2;
    P::justpeitis = 2;
    P::viskasinasjamaha = 3;
    P::pogenenud = true;
    P::kasonkaes = 1;
    eh::Vec3 scenePlace = object("pulkbody").position();
    frames(120);
    ASSERT_LT(object("pulkbody").position().y, scenePlace.y - 0.1f);

    surnudstseen::mitmespaev = 2;
    engine().load("mainscene");
    EXPECT_FALSE(P::pogenenud);
    EXPECT_FALSE(P::peidab);
    EXPECT_EQ(P::mislauall, 0.0f);
    EXPECT_EQ(P::justpeitis, 0.0f);
    EXPECT_EQ(P::viskasinasjamaha, 0.0f);
    for (bool kinni : {P::uks1kinni, P::uks2kinni, P::uks3kinni, P::uks4kinni, P::uks5kinni})
        EXPECT_TRUE(kinni);
    pastTheHold();
    // Drawn again for this day, and placed by its first frame.
    EXPECT_EQ(object("kirka").position(), kKirkaRows.at(controller().kirkaspawnib - 1));
    EXPECT_EQ(object("salakood").position(), kSalakoodRows.at(controller().salakoodspawnib - 1));
    EXPECT_EQ(object("voti1").position(), kVoti1Rows.at(controller().voti1spawnib - 1));
    EXPECT_EQ(P::kasonkaes, 0.0f);
    EXPECT_EQ(*P::oigeparool, code);
    EXPECT_TRUE(P::voti1ukslahti);
    EXPECT_FALSE(P::pulkpeal);
    EXPECT_TRUE(P::pulk1peal);
    // The stick that came down yesterday falls again from its place in the scene.
    EXPECT_FALSE(kinematic("pulkbody"));
    EXPECT_TRUE(kinematic("pulk1body"));
    EXPECT_TRUE(volume("takistab").isTrigger());
    frames(60);
    EXPECT_LT(object("pulkbody").position().y, scenePlace.y - 0.1f);
    P& c = controller();
    EXPECT_TRUE(c.arstikappkinni);
    EXPECT_TRUE(c.arstikapp2kinni);
    EXPECT_TRUE(c.fridgekinni);
    EXPECT_FALSE(c.seiflahti);
}

TEST_F(StartupTest, SafeCodeIsFourDigitsFrom1000To9998) {
    enterHouse();
    P& c = controller();
    std::set<int> codes;
    for (int i = 0; i < 2000; ++i) {
        P::oigeparool.reset();
        c.onLoad();
        ASSERT_TRUE(P::oigeparool);
        ASSERT_EQ(P::oigeparool->size(), 4u);
        int code = std::stoi(*P::oigeparool);
        ASSERT_GE(code, 1000);
        ASSERT_LE(code, 9998);
        codes.insert(code);
    }
    EXPECT_GT(codes.size(), 1500u);
}

// Every row of each table comes up, and the item is put exactly there at the first frame.
TEST_F(StartupTest, EveryItemRowComesUp) {
    enterHouse();
    engine().random().reseed(7);
    P& c = controller();
    std::set<int> kirka, salakood, voti1;
    for (int i = 0; i < 400; ++i) {
        c.onLoad();
        c.onStart();
        ASSERT_EQ(object("kirka").position(), kKirkaRows.at(c.kirkaspawnib - 1));
        ASSERT_EQ(object("salakood").position(), kSalakoodRows.at(c.salakoodspawnib - 1));
        ASSERT_EQ(object("voti1").position(), kVoti1Rows.at(c.voti1spawnib - 1));
        kirka.insert(c.kirkaspawnib);
        salakood.insert(c.salakoodspawnib);
        voti1.insert(c.voti1spawnib);
    }
    EXPECT_EQ(kirka.size(), 10u);
    EXPECT_EQ(salakood.size(), 10u);
    EXPECT_EQ(voti1.size(), 17u);
    EXPECT_EQ(*kirka.begin(), 1);
    EXPECT_EQ(*kirka.rbegin(), 10);
    EXPECT_EQ(*voti1.begin(), 1);
    EXPECT_EQ(*voti1.rbegin(), 17);
}

}  // namespace
