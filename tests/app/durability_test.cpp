// The real executable against what a player's machine can do to it: a kill at the worst moment, a damaged
// store, a scenes folder that is incomplete or damaged. Each run is a child process with a data folder of
// its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "tests/app/game_process.h"

namespace {

namespace fs = std::filesystem;

// From the house's start straight to the escape door with everything the way out needs, the doctor sent
// away; then the escape and, once the ending has played, the tally.
const char* const kEscape = R"(wait 10
frames 2
set doktor.active false
set puutetundlikkus.pulkpeal false
set puutetundlikkus.pulk1peal false
set puutetundlikkus.voti1ukslahti true
set pohimangija.puutetundlikkus.votikaes true
set pohimangija.puutetundlikkus.seiflahti true
place pohimangija in pogenemisuksparis
frames 2
press koikasjad
expect scene == mainscene
)";
const char* const kToTally = R"(wait 9.5
frames 2
expect scene == onnitlused
)";

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DurabilityTest : public ::testing::Test {
protected:
    fs::path script(const std::string& name, const std::string& text) {
        fs::path file = folder_.path() / (name + ".scn");
        writeText(file, text);
        return file;
    }
    std::vector<std::string> inHouse(const fs::path& scenario) {
        return {"--quiet", "--data-dir", data().string(), "--scene", "mainscene", "--run", scenario.string()};
    }
    fs::path data() const { return folder_.path() / "data"; }
    // A second start against the same data folder escapes again and must congratulate on the second escape.
    void nextStartCountsTheSecondEscape() {
        fs::path again = script("again", std::string(kEscape) + kToTally +
                                             "expect pogenmistekst.text == \"This is your 2nd escape!\"\n");
        GameRun run = runGame(inHouse(again));
        EXPECT_EQ(run.status, 0) << run.out << run.errors;
    }

    TempFolder folder_;
};

struct KillPoint {
    const char* name;
    const char* until;   // scenario lines after the escape door is pressed
    const char* marker;  // the line the game prints there
};

const KillPoint kKillPoints[] = {
    {"right_after_the_escape_is_counted", "print saved mitmespogenemine\n", "saved mitmespogenemine = 1"},
    {"right_after_the_tally_shows_its_message",
     "wait 9.5\nframes 2\nexpect scene == onnitlused\nprint pogenmistekst.text\n",
     "pogenmistekst.text = This is your 1st escape!"},
};

class KilledGameTest : public DurabilityTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(KilledGameTest, KeepsItsEscapeCountOnTheNextStart) {
    // The game is still playing when it is killed: nothing after the marker ends it.
    fs::path first = script("first", std::string(kEscape) + GetParam().until + "wait 100000\n");
    GameProcess game(inHouse(first));
    std::optional<std::string> line;
    while ((line = game.readLine()) && *line != GetParam().marker) {
    }
    ASSERT_TRUE(line) << "the game ended before " << GetParam().marker << ": " << game.errors();
    game.kill();
    ASSERT_EQ(game.wait(), 128 + SIGKILL);
    nextStartCountsTheSecondEscape();
}

INSTANTIATE_TEST_SUITE_P(Points, KilledGameTest, ::testing::ValuesIn(kKillPoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurabilityTest, ADamagedStoreIsMovedAsideAndTheGameStarts) {
    fs::create_directories(data());
    const std::string damage = "this is not a database, whatever it once was\n";
    writeText(data() / "store.db", damage);
    GameRun run = runGame({"--data-dir", data().string(), "--headless", "--frames", "400"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("t=5.5 scene avastseeen\n"), std::string::npos) << run.out;
    std::vector<fs::path> aside;
    for (auto& entry : fs::directory_iterator(data()))
        if (entry.path().filename().string().rfind("store.db.damaged-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), damage);
    // One line that says where the damaged file went.
    EXPECT_NE(run.errors.find("damaged"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(aside[0].filename().string()), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;

    // And the fresh store counts from nothing.
    fs::path escape = script("escape", std::string(kEscape) + kToTally +
                                           "expect pogenmistekst.text == \"This is your 1st escape!\"\n");
    GameRun played = runGame(inHouse(escape));
    EXPECT_EQ(played.status, 0) << played.out << played.errors;
}

// The game installed beside a scenes folder of the test's own, which the test may spoil.
class SpoiltScenesTest : public DurabilityTest {
protected:
    void SetUp() override {
        fs::path bin = folder_.path() / "bin";
        fs::create_directories(bin);
        game_ = bin / "escape-house";
        std::error_code ec;
        fs::create_hard_link(EH_GAME, game_, ec);
        if (ec) fs::copy_file(EH_GAME, game_);
        fs::copy(EH_SOURCE_SCENES, bin / "scenes", fs::copy_options::recursive);
    }
    fs::path scene(const std::string& name) const { return game_.parent_path() / "scenes" / (name + ".json"); }
    GameRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data().string()});
        return runGame(args, game_);
    }

    fs::path game_;
};

struct Spoiling {
    const char* name;
    void (*spoil)(const fs::path& menu);
    const char* problem;  // what the message says after the file's name
};

const Spoiling kSpoilings[] = {
    {"missing", [](const fs::path& menu) { fs::remove(menu); },
     ": cannot be read; is the game's scenes folder complete?"},
    {"cut_short", [](const fs::path& menu) { fs::resize_file(menu, fs::file_size(menu) / 2); }, ": damaged JSON: "},
    {"wrong_value",
     [](const fs::path& menu) {
         std::string text = readText(menu);
         text.replace(text.find("\"size\": 12"), 10, "\"size\": \"big\"");
         writeText(menu, text);
     },
     ": /objects/Canvas/children/title/components/TextLabel/size: expected a number"},
};

class SpoiltSceneFileTest : public SpoiltScenesTest, public ::testing::WithParamInterface<Spoiling> {};

TEST_P(SpoiltSceneFileTest, StopsTheGameWithOneLineNamingTheFileAndThePlace) {
    // The menu is the second scene: the game is already running when it comes to it.
    GetParam().spoil(scene("avastseeen"));
    GameRun r = run({"--headless", "--frames", "400"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "t=0 scene splash\n");
    EXPECT_EQ(r.errors.rfind("escape-house: " + scene("avastseeen").string() + GetParam().problem, 0), 0u)
        << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
}

INSTANTIATE_TEST_SUITE_P(Ways, SpoiltSceneFileTest, ::testing::ValuesIn(kSpoilings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpoiltScenesTest, AReferenceLeftOutOfTheHouseIsReportedOnceAndTheGamePlaysOn) {
    nlohmann::ordered_json house;
    std::ifstream(scene("mainscene")) >> house;
    ASSERT_EQ(house["objects"]["Clock"]["components"]["Clock"].erase("pointerHours"), 1u);
    std::ofstream(scene("mainscene")) << house.dump(1);

    fs::path escape = script("escape", std::string(kEscape) + kToTally +
                                           "expect pogenmistekst.text == \"This is your 1st escape!\"\n");
    GameRun r = run({"--quiet", "--scene", "mainscene", "--run", escape.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.errors,
              "escape-house: missing reference Clock.pointerHours on \"Clock\": that step was skipped; set it in "
              "the scene file\n");
}

}  // namespace
