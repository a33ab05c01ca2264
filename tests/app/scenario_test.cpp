// The scenario language: commands, queries, comparisons and how a failure is reported.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario.h"
#include "tests/game_test.h"

namespace {

class ScenarioTest : public GameTest {
protected:
    // Runs the script from the menu; returns its exit status and keeps what it printed.
    int run(const std::string& script) {
        start("avastseeen");
        std::istringstream in(script);
        out_.str("");
        return ScenarioRunner(*game_, kDt, out_).run(in, "test.scn");
    }
    std::ostringstream out_;
};

// Quotes keep the double space and the # inside them, and a backslash keeps a quote mark as text;
// a # outside quotes ends the line. A quote left open throws.
TEST_F(ScenarioTest, WordsKeepQuotedStringsAndDropComments) {
    EXPECT_EQ(scenarioWords(R"(expect paevatext.text == "Day  1" # the card)"),
              (std::vector<std::string>{"expect", "paevatext.text", "==", "Day  1"}));
    EXPECT_EQ(scenarioWords(R"(print "a \"b\" # c")"), (std::vector<std::string>{"print", "a \"b\" # c"}));
    EXPECT_THROW(scenarioWords(R"(print "open)"), std::invalid_argument);
}

// The first press changes the caption from START to PLAY, and the second leads to the day card.
TEST_F(ScenarioTest, PlaysTheMenuIntoTheDayCard) {
    EXPECT_EQ(run(R"(
        frames 1
        expect mangu.caption == START
        press mangu
        wait 0.3
        expect mangu.caption == "PLAY"
        press mangu
        expect scene == surnud
        expect surnudstseen.mitmespaev == 1
        expect puutetundlikkus.pulkpeal == true
        # the card counts its 5 s from its first frame, the one after the press
        wait 5
        expect scene == surnud
        frames 1
        expect scene == mainscene
        expect pohimangija.active == false
    )"),
              0)
        << out_.str();
}

// The way a number is written decides how it compares: 2.0004 equals 2.0, written with a decimal
// point, but not 2. An explicit tolerance widens this, so 2.5 passes for 2.6 ~ 0.2.
TEST_F(ScenarioTest, NumbersCompareWithATolerance) {
    EXPECT_EQ(run(R"(
        place menu 1 2.0004 3 90
        expect menu.position == "1 2.0 3"
        expect menu.position.y == 2.0
    )"),
              0)
        << out_.str();
    // A number written as an integer is compared exactly.
    EXPECT_EQ(run("place menu 1 2.0004 3\nexpect menu.position.y == 2\n"), 1);
    EXPECT_EQ(run("place menu 1 2.5 3 -90\nexpect menu.position.y > 2.4\nexpect menu.yaw == -90.0\n"
                  "expect menu.position.y == 2.6 ~ 0.2\n"),
              0)
        << out_.str();
    // A yaw compares as an angle, across the turn from 180 to -180.
    EXPECT_EQ(run("place menu 1 2 3 179.5\nexpect menu.yaw == -179.5 ~ 1\nexpect menu.yaw != -170 ~ 1\n"), 0)
        << out_.str();
    // 179.5 is 1.5 degrees from 178, more than the tolerance of 1, so the script must fail.
    EXPECT_EQ(run("place menu 1 2 3 179.5\nexpect menu.yaw == 178 ~ 1\n"), 1);
    // Far from the origin a position keeps its thousandths, in print and in comparison.
    EXPECT_EQ(run("place menu 1024.367 318.33 -1013.401\nprint menu.position\n"
                  "expect menu.position == \"1024.367 318.33 -1013.401\"\n"),
              0)
        << out_.str();
    EXPECT_NE(out_.str().find("menu.position = 1024.367 318.33 -1013.401"), std::string::npos) << out_.str();
}

// Sets values in the store, in a script's field and in one reached through its object and class
// name, then reads them back. A store key that was never set reads as 0.
TEST_F(ScenarioTest, StoreSetAndFieldQueries) {
    EXPECT_EQ(run(R"(
        store mitmespogenemine 41
        expect store mitmespogenemine == 41
        set surnudstseen.mitmespaev 3
        expect surnudstseen.mitmespaev == 3
        set menu.avastseen.storepage "https://other.example/"
        expect menu.avastseen.storepage == "https://other.example/"
        expect title.text == "ESCAPE HOUSE"
        expect store nothing == 0
    )"),
              0)
        << out_.str();
}

// The keyboard opens showing 12 and the query in braces gives 3, so it reads 123. An object at the
// top of the scene has the parent none.
TEST_F(ScenarioTest, TypesWhatAQueryReadsAndTellsAnObjectsParent) {
    EXPECT_EQ(run(R"(
        set surnudstseen.mitmespaev 3
        keypad 12
        type {surnudstseen.mitmespaev}
        expect keypad == 123
        expect mangu.parent == Canvas
        expect Canvas.parent == none
    )"),
              0)
        << out_.str();
}

TEST_F(ScenarioTest, AWalkCutShortByACatchFailsWithTheSceneThatLoaded) {
    EXPECT_EQ(run(R"(
        load mainscene
        wait 10.5
        place doktor 433.6 318.2 1012.2
        walk pohimangija 434.55 318.2 1015.45
    )"),
              1);
    EXPECT_EQ(out_.str(), "test.scn:5: the walk to (434.550, 318.200, 1015.450) ended when scene surnud loaded\n");
}

// A script with one mistake and the whole report expected for it, line break included.
struct BadLine {
    const char* script;
    const char* report;
};

TEST_F(ScenarioTest, FailuresNameTheLineTheQueryAndBothValues) {
    const BadLine cases[] = {
        {"frames 1\nexpect mangu.caption == PLAY\n", "test.scn:2: expected mangu.caption == \"PLAY\", got \"START\"\n"},
        {"jump 3\n", "test.scn:1: unknown command \"jump\"\n"},
        {"press nobody\n", "test.scn:1: no object \"nobody\" in scene avastseeen\n"},
        {"press title\n", "test.scn:1: \"title\" is not a button\n"},
        {"expect nobody.active == true\n", "test.scn:1: no object or class-level variable \"nobody.active\" in scene "
                                           "avastseeen\n"},
        {"type 12\n", "test.scn:1: the numeric keyboard is not open\n"},
        {"keypad 1\ntype {title.text}\n", "test.scn:2: {title.text} reads \"ESCAPE HOUSE\", not digits\n"},
        {"wait soon\n", "test.scn:1: wait needs a number of seconds, not soon\n"},
        {"seed 1e300\n", "test.scn:1: seed is too large: 1e300\n"},
        {"frames 2.5\n", "test.scn:1: frames must be a whole number, not 2.5\n"},
        {"expect scene ~ x\n", "test.scn:1: unknown comparison ~\n"},
        {"expect scene == x ~\n", "test.scn:1: usage: expect QUERY == VALUE [~ TOLERANCE] (or !=, <, >)\n"},
        {"print \"open\n", "test.scn:1: a string is not closed with \"\n"},
        {"set surnudstseen.mitmespaev many\n", "test.scn:1: surnudstseen.mitmespaev: expected a whole number\n"},
    };
    for (auto c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_EQ(out_.str(), c.report);
    }
}

TEST_F(ScenarioTest, PlayedListsTheSoundsStartedSinceItWasLastAsked) {
    start("splash");
    std::istringstream in("wait 1.5\nexpect played == pikssi\nexpect played == \"\"\n");
    EXPECT_EQ(ScenarioRunner(*game_, kDt, out_).run(in, "t"), 0) << out_.str();
}

}  // namespace
