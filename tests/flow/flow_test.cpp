// The splash, the menu, the day card, the house's held-back start and the tally screen, through the real
// scene files.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "flow/surnudstseen.h"
#include "interaction/puutetundlikkus.h"
#include "tests/support/game_process.h"
#include "tests/support/game_test.h"
#include "tests/support/held_lock.h"

namespace {

// Plays the game's real scenes frame by frame and checks the current scene, the label texts, the
// sounds and the saved count. A test picks a scene with start, moves time on with frames or wait,
// and acts through press. Timed changes are mostly pinned from both sides: wait to one frame
// short, check that nothing has changed, then step one frame and check that it has. The static day
// number and door flags outlive a scene load, so tests set them to values the game must overwrite
// or keep.
class FlowTest : public GameTest {};

TEST_F(FlowTest, SplashChimesAt1_5SecondsAndOpensTheMenuAt5_5) {
    start("splash");
    frames(90);  // frames 0 to 89: up to 1.483 s
    EXPECT_TRUE(engine().audio().takePlayed().empty());
    // Frame 90 stands at 90 / 60 = 1.5 s, the first moment the chime is due.
    frames(1);
    EXPECT_EQ(engine().audio().takePlayed(), std::vector<std::string>{"pikssi"});
    while (scene() == "splash") frames(1);
    EXPECT_NEAR(engine().time(), 5.5, 1e-6);
}

TEST_F(FlowTest, SplashTextTravelsAlongMinusZAt500UnitsASecond) {
    start("splash");
    float z0 = object("piksos").position().z;
    frames(61);
    // The very first frame moves the text too, so 61 frames make 61 steps of 8.33 units, about
    // 508.3 in all. The tolerance is far below one step, so a frame missed or doubled shows.
    EXPECT_NEAR(object("piksos").position().z, z0 - 61 * 500.0f / 60.0f, 0.05f);
}

TEST_F(FlowTest, MenuReadsStartThenPlayAfterAThirdOfASecondThenStartsDayOne) {
    start("avastseeen");
    frames(1);
    EXPECT_EQ(caption("mangu"), "START");
    // Set after the menu's first frame, which has already done its own reset, so the day 1
    // expected below must come from the press.
    surnudstseen::mitmespaev = 3;
    press("mangu");
    wait(0.3 - kDt);
    EXPECT_EQ(caption("mangu"), "START");
    frames(1);
    EXPECT_EQ(caption("mangu"), "PLAY");

    // Each flag gets the opposite of its new-game value, so the checks below fail unless starting
    // a game resets all three.
    puutetundlikkus::voti1ukslahti = true;
    puutetundlikkus::pulkpeal = false;
    puutetundlikkus::pulk1peal = false;
    press("mangu");
    EXPECT_EQ(scene(), "surnud");
    EXPECT_EQ(surnudstseen::mitmespaev, 1);
    EXPECT_FALSE(puutetundlikkus::voti1ukslahti);
    EXPECT_TRUE(puutetundlikkus::pulkpeal);
    EXPECT_TRUE(puutetundlikkus::pulk1peal);
}

TEST_F(FlowTest, MenuStartResetsTheDayNumber) {
    surnudstseen::mitmespaev = 4;
    start("avastseeen");
    frames(1);
    EXPECT_EQ(surnudstseen::mitmespaev, 1);
}

TEST_F(FlowTest, SecondPressWithinAThirdOfASecondOnlyRelabelsAgain) {
    start("avastseeen");
    frames(1);
    press("mangu");
    press("mangu");
    // Long enough for the 0.3 s relabelling of both presses to be over, so the next press is the
    // first one made on PLAY.
    wait(0.5);
    EXPECT_EQ(scene(), "avastseeen");
    EXPECT_EQ(caption("mangu"), "PLAY");
    press("mangu");
    EXPECT_EQ(scene(), "surnud");
}

TEST_F(FlowTest, StorePageOpensAndTheMenuStays) {
    start("avastseeen");
    frames(1);
    press("vimbra");
    ASSERT_EQ(web_->opened().size(), 1u);
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(web_->opened()[0].rfind("https://", 0), 0u);
    EXPECT_EQ(scene(), "avastseeen");
}

struct DayCase {
    int day;
    const char* text;
    const char* next;
};

TEST_F(FlowTest, DayCardShowsTheDayOrGameOverAndLeavesAfterFiveSeconds) {
    const DayCase cases[] = {{1, "Day  1", "mainscene"},
                             {2, "Day  2", "mainscene"},
                             {3, "Day  3", "mainscene"},
                             {4, "Game Over", "avastseeen"},
                             {7, "Game Over", "avastseeen"}};
    for (auto c : cases) {
        surnudstseen::mitmespaev = c.day;
        start("surnud");
        frames(1);
        EXPECT_EQ(text("paevatext"), c.text);
        wait(5.0 - kDt);
        EXPECT_EQ(scene(), "surnud") << "day " << c.day;
        frames(1);
        EXPECT_EQ(scene(), c.next) << "day " << c.day;
        EXPECT_EQ(surnudstseen::mitmespaev, c.day);
    }
}

TEST_F(FlowTest, HouseHidesThePlayerAndTheControlsForTenSeconds) {
    for (int day : {1, 2}) {
        surnudstseen::mitmespaev = day;
        start("mainscene");
        // No frame has run yet: both must be inactive from the moment the scene is loaded, or the
        // player could act before the start.
        EXPECT_FALSE(object("pohimangija").activeInHierarchy());
        EXPECT_FALSE(object("pohicanvas").activeInHierarchy());
        wait(10.0 - kDt);
        EXPECT_FALSE(object("pohimangija").activeInHierarchy()) << "day " << day;
        frames(1);
        EXPECT_TRUE(object("pohimangija").activeInHierarchy()) << "day " << day;
        EXPECT_TRUE(object("pohicanvas").activeInHierarchy());
        EXPECT_FALSE(object("algus").activeInHierarchy());
    }
}

// One stored escape count and the whole label expected for it. The exclamation mark belongs to the
// st, nd and rd endings and to the scene's own text; th goes without.
struct TallyCase {
    int count;
    const char* text;
};

// Counts of 0 or less set no message: the label keeps the scene's own text.
const TallyCase kTallies[] = {
    {1, "This is your 1st escape!"},
    {2, "This is your 2nd escape!"},
    {3, "This is your 3rd escape!"},
    {4, "This is your 4th escape"},
    {11, "This is your 11th escape"},
    {12, "This is your 12th escape"},
    {13, "This is your 13th escape"},
    {21, "This is your 21st escape!"},
    {22, "This is your 22nd escape!"},
    {23, "This is your 23rd escape!"},
    {91, "This is your 91st escape!"},
    {92, "This is your 92nd escape!"},
    {93, "This is your 93rd escape!"},
    {94, "This is your 94th escape"},
    {101, "This is your 101st escape!"},
    {102, "This is your 102th escape"},
    {103, "This is your 103th escape"},
    {111, "This is your 111th escape"},
    {121, "This is your 121th escape"},
    {INT_MAX, "This is your 2147483647th escape"},
    {0, "You escaped!"},
    {-5, "You escaped!"},
};

TEST_F(FlowTest, TallyShowsTheStoredCountWithItsSuffix) {
    for (auto c : kTallies) {
        auto store = eh::Store::inMemory();
        // A count of 0 stands for a store with no entry at all, while -5 is really stored.
        if (c.count != 0) store->setInt("mitmespogenemine", c.count);
        start("onnitlused", std::move(store));
        frames(1);
        EXPECT_EQ(text("pogenmistekst"), c.text) << c.count;
        // Still within the screen's six seconds: later frames must not rewrite the label.
        wait(2);
        EXPECT_EQ(text("pogenmistekst"), c.text) << c.count;
    }
}

TEST_F(FlowTest, TallyReturnsToTheMenuAfterSixSecondsWithDayOne) {
    surnudstseen::mitmespaev = 3;
    start("onnitlused");
    frames(1);
    wait(6.0 - kDt);
    EXPECT_EQ(scene(), "onnitlused");
    frames(1);
    EXPECT_EQ(scene(), "avastseeen");
    // The day card leaves the day unchanged on the same switch to the menu, so this 1 is the tally
    // screen's own doing.
    EXPECT_EQ(surnudstseen::mitmespaev, 1);
}

TEST_F(FlowTest, TallyFlushesTheCountSoItSurvivesTheProgram) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("eh-tally-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::ostringstream log;
    auto store = eh::Store::open(folder / "store.db", log);
    store->setInt("mitmespogenemine", 5);  // counted by the escape, not yet flushed
    start("onnitlused", std::move(store));
    frames(1);
    // A second store reads the file while the game still holds the first, so the 5 is found only
    // if it was flushed and not left for closing. A count missing from the file would read as 0.
    EXPECT_EQ(eh::Store::open(folder / "store.db", log)->getInt("mitmespogenemine", 0), 5);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(log.str(), "");
}

// A line of its own under the count says when the escape could not be kept, and goes once it is.
TEST_F(FlowTest, TallySaysSoWhileTheEscapeCouldNotBeSaved) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "store.db";
    std::ostringstream log;
    {
        auto store = eh::Store::open(file, log);
        store->setInt("mitmespogenemine", 1);
        store->flush();
    }
    auto store = eh::Store::open(file, log);
    HeldLock other(file);
    store->addInt("mitmespogenemine", 1);  // the escape, counted at the door
    store->flush();
    start("onnitlused", std::move(store));
    frames(1);
    EXPECT_EQ(text("pogenmistekst"), "This is your 2nd escape!");
    wait(1.5);
    EXPECT_EQ(text("pogenmistekst"), "This is your 2nd escape!");
    EXPECT_TRUE(object("salvestamata").activeInHierarchy());
    EXPECT_EQ(text("salvestamata"), "This escape could not be saved: another program is using the save file");

    other.release();
    wait(2);
    EXPECT_FALSE(object("salvestamata").activeInHierarchy());
    EXPECT_FALSE(game_->store().pending("mitmespogenemine"));
    EXPECT_EQ(text("pogenmistekst"), "This is your 2nd escape!");
}

TEST_F(FlowTest, TallyShowsNoWarningWhenTheEscapeIsKept) {
    auto store = eh::Store::inMemory();
    store->addInt("mitmespogenemine", 1);
    start("onnitlused", std::move(store));
    frames(1);
    EXPECT_EQ(text("pogenmistekst"), "This is your 1st escape!");
    EXPECT_FALSE(object("salvestamata").activeInHierarchy());
}

}  // namespace
