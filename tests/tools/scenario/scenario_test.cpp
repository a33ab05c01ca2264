// The scenario language: commands, queries, comparisons and how a failure is reported.
#include "tools/scenario/scenario.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "tests/support/game_process.h"
#include "tests/support/game_test.h"

namespace {

class ScenarioTest : public GameTest {
  protected:
    // Runs the script from the menu; returns its exit status and keeps what it printed.
    int run(const std::string& script) {
        start("avastseeen");
        std::istringstream in(script);
        out_.str("");
        return ScenarioRunner(*game_, driver(), out_).run(in, "test.scn");
    }
    std::ostringstream out_;
};

TEST_F(ScenarioTest, WordsKeepQuotedStringsAndDropComments) {
    EXPECT_EQ(scenarioWords(R"(expect paevatext.text == "Day  1" # the card)"),
              (std::vector<std::string>{"expect", "paevatext.text", "==", "Day  1"}));
    EXPECT_EQ(scenarioWords(R"(print "a \"b\" # c")"), (std::vector<std::string>{"print", "a \"b\" # c"}));
    EXPECT_THROW(scenarioWords(R"(print "open)"), std::invalid_argument);
}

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

TEST_F(ScenarioTest, WaitUntilStopsAtTheFirstFrameTheComparisonHoldsAndFailsWhenTimeRunsOut) {
    EXPECT_EQ(run(R"(
        frames 1
        wait 3 until time > 1.01
        expect time == 1.01667 ~ 0.0001
        wait 1 until time > 0
        expect time == 1.01667 ~ 0.0001
        press mangu
        wait 2 until mangu.caption == {title.text}
    )"),
              1);
    EXPECT_EQ(out_.str(),
              "test.scn:8: after 2 s, expected mangu.caption == {title.text} = \"ESCAPE HOUSE\", "
              "got \"PLAY\"\n");
    EXPECT_EQ(run("wait 2 until\n"), 1);
    EXPECT_EQ(out_.str(),
              "test.scn:1: usage: wait SECONDS  or  wait SECONDS until QUERY == VALUE [~ TOLERANCE]  (or !=, "
              "<, >)\n");
}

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
    EXPECT_EQ(run("place menu 1 2 3 179.5\nexpect menu.yaw == 178 ~ 1\n"), 1);
    // Far from the origin a position keeps its thousandths, in print and in comparison.
    EXPECT_EQ(run("place menu 1024.367 318.33 -1013.401\nprint menu.position\n"
                  "expect menu.position == \"1024.367 318.33 -1013.401\"\n"),
              0)
        << out_.str();
    EXPECT_NE(out_.str().find("menu.position = 1024.367 318.33 -1013.401"), std::string::npos) << out_.str();
}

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
    EXPECT_EQ(out_.str(),
              "test.scn:5: the walk to (434.550, 318.200, 1015.450) ended when scene surnud loaded\n");
}

struct BadLine {
    const char* script;
    const char* report;
};

TEST_F(ScenarioTest, FailuresNameTheLineTheQueryAndBothValues) {
    const BadLine cases[] = {
        {"frames 1\nexpect mangu.caption == PLAY\n",
         "test.scn:2: expected mangu.caption == \"PLAY\", got \"START\"\n"},
        {"jump 3\n",
         "test.scn:1: unknown command \"jump\"; the commands are frames, wait, seed, load, press, place, "
         "walk, look, type, done, keypad, store, set, screenshot, key, pad, touch, click, mouse, print, "
         "expect\n"},
        {"press nobody\n", "test.scn:1: no object \"nobody\" in scene avastseeen\n"},
        {"press title\n", "test.scn:1: \"title\" is not a button\n"},
        {"expect nobody.active == true\n",
         "test.scn:1: no object or class-level variable \"nobody.active\" in scene "
         "avastseeen\n"},
        {"type 12\n", "test.scn:1: the numeric keyboard is not open\n"},
        {"keypad 1\ntype {title.text}\n", "test.scn:2: {title.text} reads \"ESCAPE HOUSE\", not digits\n"},
        {"wait soon\n", "test.scn:1: wait needs a number of seconds, not soon\n"},
        // Beyond a game day a line is a slip of the keyboard that would step for ever.
        {"wait 1e15\n", "test.scn:1: wait 1e15 would step more than a game day (86400 s)\n"},
        {"frames 1000000000000000\n",
         "test.scn:1: frames 1000000000000000 would step more than a game day (86400 s)\n"},
        {"seed 1e300\n", "test.scn:1: seed is too large: 1e300\n"},
        {"frames 2.5\n", "test.scn:1: frames must be a whole number, not 2.5\n"},
        {"expect scene ~ x\n", "test.scn:1: unknown comparison ~\n"},
        {"expect scene == x ~\n",
         "test.scn:1: usage: expect QUERY == VALUE [~ TOLERANCE]  (or !=, <, >; VALUE may be {QUERY})\n"},
        {"frames 1\nexpect mangu.caption == {title.text}\n",
         "test.scn:2: expected mangu.caption == {title.text} = \"ESCAPE HOUSE\", got \"START\"\n"},
        {"expect scene == {nobody.text}\n",
         "test.scn:1: no object or class-level variable \"nobody.text\" in scene "
         "avastseeen\n"},
        {"place menu at\n",
         "test.scn:1: usage: place OBJECT x y z [yaw]  or  place OBJECT at OTHER [yaw]  or  "
         "place OBJECT in VOLUME\n"},
        {"place menu in title\n", "test.scn:1: \"title\" is not a trigger volume\n"},
        {"print \"open\n", "test.scn:1: a string is not closed with \"\n"},
        {"set surnudstseen.mitmespaev many\n",
         "test.scn:1: surnudstseen.mitmespaev: expected a whole number\n"},
    };
    for (auto c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_EQ(out_.str(), c.report);
    }
}

TEST_F(ScenarioTest, PlayedListsTheSoundsStartedSinceItWasLastAsked) {
    start("splash");
    std::istringstream in("wait 1.5\nexpect played == pikssi\nexpect played == \"\"\n");
    EXPECT_EQ(ScenarioRunner(*game_, driver(), out_).run(in, "t"), 0) << out_.str();
}

TEST_F(ScenarioTest, PlacesAtAnotherObjectWithOrWithoutAYaw) {
    EXPECT_EQ(run(R"(
        place title 1 2 3 90
        place menu at title
        expect menu.position == "1 2 3"
        expect menu.yaw == 0
        place menu at title -45
        expect menu.yaw == -45.0
    )"),
              0)
        << out_.str();
}

TEST_F(ScenarioTest, ExpectComparesWithAnotherQuerysValue) {
    EXPECT_EQ(run(R"(
        place menu 1 2 3 10
        place title 1 2.0004 3 -170
        # Numbers read by a query compare within 0.001, even one that prints as an integer.
        expect menu.position == {title.position}
        expect menu.position.y < {title.position.y}
        expect title.yaw != {menu.yaw}
        expect title.yaw == {menu.yaw} ~ 180
        store mitmespogenemine 7
        # A query of two words goes in quotes.
        expect store mitmespogenemine == "{saved mitmespogenemine}"
        expect "store mitmespogenemine" == 7
    )"),
              0)
        << out_.str();
    EXPECT_EQ(run("place menu 1 2 3\nplace title 1 2.01 3\nexpect menu.position == {title.position}\n"), 1);
    EXPECT_EQ(out_.str(),
              "test.scn:3: expected menu.position == {title.position} = \"1 2.01 3\", got \"1 2 3\"\n");
}

TEST_F(ScenarioTest, CountsTheFramesSteppedAndNoneDrawnHeadless) {
    EXPECT_EQ(run("frames 3\nwait 0.1\nexpect frames == 9\nexpect drawn == 0\n"), 0) << out_.str();
}

TEST_F(ScenarioTest, PlaceInAnItemStandsInItsTriggerVolumeAndNotOnItsBody) {
    // The axe's first collider is its solid body; its reach is the trigger sphere around it.
    EXPECT_EQ(run(R"(
        load mainscene
        wait 10.5
        set doktor.active false
        place pohimangija in axe
        frames 2
        expect asjadkatte.caption == Take
    )"),
              0)
        << out_.str();
}

// Gives the script's first line, then fails as a disk or a folder does.
class FailingAfterOneLine : public std::streambuf {
  public:
    FailingAfterOneLine() { setg(line_, line_, line_ + sizeof line_ - 1); }

  protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

  private:
    char line_[10] = "frames 1\n";
};

TEST_F(ScenarioTest, AScriptThatCannotBeReadToItsEndExits2) {
    start("avastseeen");
    FailingAfterOneLine failing;
    std::istream in(&failing);
    EXPECT_EQ(ScenarioRunner(*game_, driver(), out_).run(in, "t.scn"), 2);
    EXPECT_EQ(out_.str(), "t.scn: cannot read the scenario after line 1\n");
    EXPECT_EQ(engine().frameCount(), 1u);
}

TEST(ScenarioFile, AFolderGivenAsTheScenarioExits2WithOneLine) {
    TempFolder data;
    GameRun r =
        runGame({"--headless", "--quiet", "--data-dir", data.path().string(), "--run", data.path().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errors,
              "escape-house: cannot read the scenario \"" + data.path().string() + "\": it is a folder\n");
}

}  // namespace
