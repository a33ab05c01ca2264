// The real executable against what a player's machine can do to it: a kill at the worst moment, a damaged
// store, two copies of the game on one data folder, a store file that is a symbolic link, a scenes folder
// that is incomplete or damaged. Each run is a child process with a data folder of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/scene_loader.h"
#include "tests/support/game_process.h"
#include "tests/support/held_lock.h"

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
// Appended to kEscape, which ends with the door just pressed and mainscene still loaded. It prints
// nothing, so a line printed after it is the first output of the script.
const char* const kToTally = R"(wait 9.5
frames 2
expect scene == onnitlused
)";

// Binary mode keeps the bytes as given, so a test can compare a file with the very string it
// wrote.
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
    // The arguments for starting straight in the house. Tests compare the output exactly with what
    // their scenario prints, so they rely on --quiet to keep other lines out.
    std::vector<std::string> house() const {
        return {"--quiet", "--data-dir", data().string(), "--scene", "mainscene"};
    }
    std::vector<std::string> inHouse(const fs::path& scenario) const {
        std::vector<std::string> args = house();
        args.insert(args.end(), {"--run", scenario.string()});
        return args;
    }
    fs::path data() const { return folder_.path() / "data"; }
    // A second start against the same data folder escapes again and must congratulate on the second escape.
    void nextStartCountsTheSecondEscape() {
        // Only the data folder links this process with the earlier one, so the text can say 2nd
        // only if the first escape reached the disk.
        fs::path again = script("again", std::string(kEscape) + kToTally +
                                             "expect pogenmistekst.text == \"This is your 2nd escape!\"\n");
        GameRun run = runGame(inHouse(again));
        EXPECT_EQ(run.status, 0) << run.out << run.errors;
    }

    TempFolder folder_;
};

// A moment at which the game is killed. The marker is compared with a whole line, so it must be
// the full text the print command gives, without a line break.
struct KillPoint {
    const char* name;
    const char* until;   // scenario lines after the escape door is pressed
    const char* marker;  // the line the game prints there
};

// The first point comes straight after the door is pressed, before the ending has played; the
// second comes once the tally scene shows its text. The escape must be stored by the earlier one.
const KillPoint kKillPoints[] = {
    {"right_after_the_escape_is_counted", "print saved mitmespogenemine\n", "saved mitmespogenemine = 1"},
    {"right_after_the_tally_shows_its_message",
     "wait 9.5\nframes 2\nexpect scene == onnitlused\nprint pogenmistekst.text\n",
     "pogenmistekst.text = This is your 1st escape!"},
};

class KilledGameTest : public DurabilityTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(KilledGameTest, KeepsItsEscapeCountOnTheNextStart) {
    // The game is still playing when it is killed: nothing after the marker ends it.
    fs::path first = script("first", std::string(kEscape) + GetParam().until + "wait 86400\n");
    // The child runs while the test reads its output, so the kill lands while the scenario sits in
    // its long wait.
    GameProcess game(inHouse(first));
    std::optional<std::string> line;
    // Lines before the marker are skipped. If the game ends early, readLine() gives no value, the
    // loop stops and the assertion below reports the game's errors.
    while ((line = game.readLine()) && *line != GetParam().marker) {
    }
    ASSERT_TRUE(line) << "the game ended before " << GetParam().marker << ": " << game.errors();
    game.kill();
    // The status follows the shell's convention for a death by signal, 128 + 9 = 137. Any other
    // value would mean that the game ended by itself and the test proved nothing about a kill.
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
        if (entry.path().filename().string().rfind("store.db.damaged-", 0) == 0)
            aside.push_back(entry.path());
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

// Runs two processes at once on one store. Each prints 0 before either escapes, so a copy that
// added to the count it read at its start would also say 1st, and one escape would be lost.
TEST_F(DurabilityTest, TwoCopiesOnOneDataFolderCountBothEscapes) {
    PipedGame first(folder_.path() / "first.scn", house());
    PipedGame second(folder_.path() / "second.scn", house());
    // Both copies have the store open before either escapes.
    const std::string count = "print store mitmespogenemine\n";
    ASSERT_EQ(first.play(count), "store mitmespogenemine = 0");
    ASSERT_EQ(second.play(count), "store mitmespogenemine = 0");

    const std::string escape = std::string(kEscape) + kToTally + "print pogenmistekst.text\n";
    EXPECT_EQ(first.play(escape), "pogenmistekst.text = This is your 1st escape!");
    // The second copy plays only after the first has answered, so the order of the two counts is
    // fixed.
    EXPECT_EQ(second.play(escape), "pogenmistekst.text = This is your 2nd escape!");
    EXPECT_EQ(first.finish(), 0) << first.errors();
    EXPECT_EQ(second.finish(), 0) << second.errors();
    EXPECT_EQ(first.errors() + second.errors(), "");

    // A third process, started after both have finished, reads what is really in the store rather
    // than what either copy held in memory.
    GameRun next = runGame(inHouse(script("count", "print saved mitmespogenemine\n")));
    EXPECT_EQ(next.out, "saved mitmespogenemine = 2\n") << next.errors;
}

// The stored count as the file holds it, read without the game.
int storedEscapes(const fs::path& file) {
    sqlite3* db = nullptr;
    int count = -1;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM ints WHERE key = 'mitmespogenemine'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

// Root writes through permission bits: the game runs without that power, as a player's does.
std::vector<std::string> asAPlayer(std::vector<std::string> args) {
    if (::geteuid() == 0)
        args.insert(args.begin(), {"--bounding-set", "-dac_override,-dac_read_search", EH_GAME});
    return args;
}
fs::path playerGame() {
    return ::geteuid() == 0 ? "/usr/bin/setpriv" : EH_GAME;
}

struct LostSave {
    const char* name;
    bool before_start;  // done before the second run opens its store, else once it has
    std::function<void(const fs::path& data, std::optional<HeldLock>& lock)> spoil;
    const char* why;  // what the tally and the last line say
};

const LostSave kLostSaves[] = {
    {"the_file_locked_for_good", false,
     [](const fs::path& data, std::optional<HeldLock>& lock) { lock.emplace(data / "store.db"); },
     "another program is using the save file"},
    {"a_read_only_folder", false,
     [](const fs::path& data, std::optional<HeldLock>&) { ::chmod(data.c_str(), 0500); },
     "the save file or its folder cannot be written"},
    {"a_store_of_a_newer_version", true,
     [](const fs::path& data, std::optional<HeldLock>&) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open((data / "store.db").c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
     },
     "the save file is from a newer version of the game"},
};

void PrintTo(const LostSave& c, std::ostream* os) {
    *os << c.name;
}

class LostSaveTest : public DurabilityTest, public ::testing::WithParamInterface<LostSave> {
  protected:
    void TearDown() override { ::chmod(data().c_str(), 0700); }
};

TEST_P(LostSaveTest, TheTallyAndTheLastLineSaySoAndTheStoreStillHoldsWhatItHad) {
    const LostSave& lost = GetParam();
    GameRun first = runGame(inHouse(script("first", std::string(kEscape) + kToTally)));
    ASSERT_EQ(first.status, 0) << first.errors;
    const fs::path store = data() / "store.db";
    ASSERT_EQ(storedEscapes(store), 1);
    std::optional<HeldLock> lock;
    if (lost.before_start) lost.spoil(data(), lock);
    const std::string before = readText(store);
    PipedGame second(folder_.path() / "second.scn", asAPlayer(house()), playerGame());
    ASSERT_EQ(second.play("print store mitmespogenemine\n"), "store mitmespogenemine = 1");
    if (!lost.before_start) lost.spoil(data(), lock);
    const std::string escape = std::string(kEscape) + kToTally + "print pogenmistekst.text\n";
    EXPECT_EQ(second.play(escape), "pogenmistekst.text = This is your 2nd escape!");
    EXPECT_EQ(second.play("print salvestamata.text\n"),
              std::string("salvestamata.text = This escape could not be saved: ") + lost.why);
    EXPECT_EQ(second.finish(), 0) << second.errors();

    // One line when it first failed, and one at the end.
    const std::string errors = second.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    const std::string last = "escape-house: 1 escape could not be saved: " + std::string(lost.why) + " (\"" +
                             store.string() + "\"";
    EXPECT_NE(errors.find("\n" + last), std::string::npos) << errors;
    lock.reset();
    EXPECT_EQ(storedEscapes(store), 1);
    if (lost.before_start) {
        EXPECT_TRUE(readText(store) == before) << "the store was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LostSaveTest, ::testing::ValuesIn(kLostSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurabilityTest, AnEscapeSavedOnALaterTryIsKeptAndTheWarningGoes) {
    GameRun first = runGame(inHouse(script("first", std::string(kEscape) + kToTally)));
    ASSERT_EQ(first.status, 0) << first.errors;
    const fs::path store = data() / "store.db";
    PipedGame second(folder_.path() / "second.scn", house());
    ASSERT_EQ(second.play("print store mitmespogenemine\n"), "store mitmespogenemine = 1");
    std::optional<HeldLock> lock(std::in_place, store);
    EXPECT_EQ(second.play(std::string(kEscape) + kToTally + "print salvestamata.active\n"),
              "salvestamata.active = true");
    lock.reset();
    // The tries come 1, 2, 4 and 8 s apart: the next one, 15 s after the escape, is in the tally.
    EXPECT_EQ(second.play("wait 5.8\nprint salvestamata.active\n"), "salvestamata.active = false");
    EXPECT_EQ(second.finish(), 0) << second.errors();
    const std::string errors = second.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("another program holds its lock"), std::string::npos) << errors;
    EXPECT_EQ(storedEscapes(store), 2);
}

TEST_F(DurabilityTest, AStoreThatIsASymbolicLinkIsNotUsedAndTheGamePlaysOn) {
    fs::path escape = script("escape", std::string(kEscape) + kToTally +
                                           "expect pogenmistekst.text == \"This is your 1st escape!\"\n");
    const fs::path store = data() / "store.db";
    const fs::path elsewhere = folder_.path() / "elsewhere";
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
        fs::remove_all(data());
        fs::remove(elsewhere);
        fs::create_directories(data());
        if (!dangling) {
            writeText(elsewhere, "someone else's file\n");
            fs::permissions(elsewhere, fs::perms(0644));
        }
        fs::create_symlink(elsewhere, store);

        GameRun run = runGame(inHouse(escape));
        EXPECT_EQ(run.status, 0) << run.out << run.errors;
        EXPECT_EQ(run.errors.rfind(
                      "escape-house: cannot open the store \"" + store.string() +
                          "\" (it is a symbolic link, which the game does not follow; it was not used)",
                      0),
                  0u)
            << run.errors;
        // And at the end, that the escape was not kept.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
        EXPECT_NE(
            run.errors.find("\nescape-house: 1 escape could not be saved: the save file cannot be used (\"" +
                            store.string() + "\")\n"),
            std::string::npos)
            << run.errors;
        EXPECT_TRUE(fs::is_symlink(store));
        ASSERT_EQ(fs::exists(elsewhere), !dangling);
        if (dangling) continue;
        EXPECT_EQ(readText(elsewhere), "someone else's file\n");
        EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms(0644));
    }
}

// An empty value counts as a missing one: the game exits with 2 before it plays anything.
TEST_F(DurabilityTest, AnEmptyDataFolderIsRefused) {
    GameRun run = runGame({"--data-dir", "", "--headless", "--frames", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "escape-house: --data-dir needs a folder (see --help)\n");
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
    fs::path scene(const std::string& name) const {
        return game_.parent_path() / "scenes" / (name + ".json");
    }
    GameRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data().string()});
        return runGame(args, game_);
    }

    fs::path game_;
};

// One way to damage the menu's scene file and the message it must lead to. spoil is a plain
// function pointer, so the lambdas given for it cannot capture anything.
struct Spoiling {
    const char* name;
    void (*spoil)(const fs::path& menu);
    std::string problem;  // what the message says after the file's name
};

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const Spoiling kSpoilings[] = {
    {"missing", [](const fs::path& menu) { fs::remove(menu); },
     ": cannot be read; is the game's scenes folder complete?"},
    {"cut_short", [](const fs::path& menu) { fs::resize_file(menu, fs::file_size(menu) / 2); },
     ": damaged JSON: "},
    {"wrong_value",
     [](const fs::path& menu) {
         std::string text = readText(menu);
         text.replace(text.find("\"size\": 12"), 10, "\"size\": \"big\"");
         writeText(menu, text);
     },
     ": /objects/Canvas/children/title/components/TextLabel/size: expected a number"},
    {"a_folder",
     [](const fs::path& menu) {
         fs::remove(menu);
         fs::create_directory(menu);
     },
     ": is not a file"},
    {"too_large", [](const fs::path& menu) { fs::resize_file(menu, eh::kMaxSceneFileBytes + 1); },
     ": larger than the 8388608 bytes a scene file may have"},
    {"nested_too_deep",
     [](const fs::path& menu) {
         writeText(menu,
                   R"({"objects": {"a": {"position": )" + repeat("[", 10000) + repeat("]", 10000) + "}}}");
     },
     ": /objects/a/position" + repeat("/0", 61) + ": nested deeper than 64 levels of [ ] and { }"},
    {"far_position",
     [](const fs::path& menu) {
         std::string text = readText(menu);
         text.replace(text.find("\"title\": {"), 10, R"("title": {"position": [0, 1e300, 0],)");
         writeText(menu, text);
     },
     ": /objects/Canvas/children/title/position/1: expected a number from -1000000 to 1000000"},
};

class SpoiltSceneFileTest : public SpoiltScenesTest, public ::testing::WithParamInterface<Spoiling> {};

// The output must stop at the splash line: the menu may not be announced when its file cannot be
// loaded.
TEST_P(SpoiltSceneFileTest, StopsTheGameWithOneLineNamingTheFileAndThePlace) {
    // The menu is the second scene: the game is already running when it comes to it.
    GetParam().spoil(scene("avastseeen"));
    GameRun r = run({"--headless", "--frames", "400"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "t=0 scene splash\n");
    // Only the start is compared, since the message for damaged JSON goes on with details after
    // the text given.
    EXPECT_EQ(r.errors.rfind("escape-house: " + scene("avastseeen").string() + GetParam().problem, 0), 0u)
        << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
}

INSTANTIATE_TEST_SUITE_P(Ways, SpoiltSceneFileTest, ::testing::ValuesIn(kSpoilings),
                         [](const auto& info) { return std::string(info.param.name); });

// With --check-scenes nothing is played, so the output is empty, yet the problem is worded as it
// is in a running game.
TEST_F(SpoiltScenesTest, TheSceneCheckReportsAFolderInPlaceOfAScene) {
    fs::remove(scene("avastseeen"));
    fs::create_directory(scene("avastseeen"));
    GameRun r = run({"--check-scenes"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errors, "escape-house: " + scene("avastseeen").string() + ": is not a file\n");
}

TEST_F(SpoiltScenesTest, AReferenceLeftOutOfTheHouseIsReportedOnceAndTheGamePlaysOn) {
    nlohmann::ordered_json house;
    std::ifstream(scene("mainscene")) >> house;
    ASSERT_EQ(house["objects"]["Clock"]["components"]["Clock"].erase("pointerHours"), 1u);
    std::ofstream(scene("mainscene")) << house.dump(1);

    fs::path escape = script("escape", std::string(kEscape) + kToTally +
                                           "expect pogenmistekst.text == \"This is your 1st escape!\"\n");
    GameRun r = run({"--quiet", "--scene", "mainscene", "--run", escape.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(
        r.errors,
        "escape-house: missing reference Clock.pointerHours on \"Clock\": that step was skipped; set it in "
        "the scene file\n");
}

}  // namespace
