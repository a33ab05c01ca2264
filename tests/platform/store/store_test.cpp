#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/data_dir.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Builds a file with sqlite directly, to make rows the store itself would never write.
void rawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<std::string> lines(const std::ostringstream& log) {
    std::vector<std::string> out;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every message a player may see is one line that names the file involved.
void expectOneLineAbout(const std::ostringstream& log, const fs::path& file) {
    std::vector<std::string> got = lines(log);
    ASSERT_EQ(got.size(), 1u) << log.str();
    EXPECT_EQ(got[0].rfind("escape-house: ", 0), 0u) << got[0];
    EXPECT_NE(got[0].find(file.string()), std::string::npos) << got[0];
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "eh-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "store.db";
    }
    void TearDown() override {
        // Some cases take write access away; give it back so the folder can go.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it); it.increment(ec))
            if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
        ::chmod(dir_.c_str(), 0700);
        fs::remove_all(dir_, ec);
    }

    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("store.db.damaged-", 0) == 0) out.push_back(entry.path());
        }
        return out;
    }

    fs::path dir_;
    fs::path file_;
    std::ostringstream log_;
};

TEST_F(StoreTest, MissingKeyReadsTheFallback) {
    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("never_set", 42), 42);
    EXPECT_EQ(store->getInt("never_set", -7), -7);

    auto memory = Store::inMemory();
    EXPECT_EQ(memory->getInt("never_set", 3), 3);
    memory->setInt("never_set", 4);
    memory->flush();
    EXPECT_EQ(memory->getInt("never_set", 3), 4);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    const std::pair<std::string, int> cases[] = {
        {"best_time", 125},
        {"largest", INT_MAX},
        {"smallest", INT_MIN},
        {"zero", 0},
        {"", 5},
        {"it's \"quoted\"'); DROP TABLE ints; --", 9},
        {"schlüssel", -1},
    };
    {
        auto store = Store::open(file_, log_);
        for (const auto& [key, value] : cases) store->setInt(key, value);
        store->flush();
    }
    {
        auto store = Store::open(file_, log_);
        for (const auto& [key, value] : cases) EXPECT_EQ(store->getInt(key, 77), value) << key;
        store->setInt("best_time", 99);  // an existing row must be updated, not duplicated or ignored
        store->flush();
    }
    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("best_time", 0), 99);
    EXPECT_EQ(store->getInt("largest", 0), INT_MAX);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

TEST_F(StoreTest, PendingWritesAreSeenAtOnceButReachTheDiskOnlyOnFlush) {
    auto writer = Store::open(file_, log_);
    writer->setInt("doors_opened", 3);
    EXPECT_EQ(writer->getInt("doors_opened", 0), 3);

    EXPECT_EQ(Store::open(file_, log_)->getInt("doors_opened", 0), 0);
    writer->flush();
    EXPECT_EQ(Store::open(file_, log_)->getInt("doors_opened", 0), 3);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

TEST_F(StoreTest, FlushWithNothingChangedLeavesTheFileAlone) {
    auto store = Store::open(file_, log_);
    store->setInt("deaths", 1);
    store->flush();
    const std::string before = readBytes(file_);

    store->flush();
    store->setInt("deaths", 1);  // the same value is no change
    store->flush();
    // Every commit bumps the change counter in the file's header, so equal bytes mean nothing was written.
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_FALSE(fs::exists(dir_ / "store.db-journal"));

    store->setInt("deaths", 2);
    store->flush();
    EXPECT_NE(readBytes(file_), before);
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

void writeSoundStore(const fs::path& file) {
    std::ostringstream ignored;
    auto store = Store::open(file, ignored);
    store->setInt("best_time", 125);
    // Enough rows to span several pages, so damage can land in the middle of the data.
    for (int i = 0; i < 400; ++i) store->setInt("padding_key_number_" + std::to_string(i), i);
    store->flush();
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& file) {
         std::string text;
         for (int i = 0; i < 300; ++i) text += "this is not a database at all\n";
         writeBytes(file, text);
     }},
    {"Truncated",
     [](const fs::path& file) {
         writeSoundStore(file);
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
    {"OverwrittenPage",
     [](const fs::path& file) {
         writeSoundStore(file);
         std::string bytes = readBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         writeBytes(file, bytes);
     }},
    {"BrokenFreeList",
     [](const fs::path& file) {
         // Every row still reads fine, but the next write would reuse a page that is in use.
         writeSoundStore(file);
         std::string bytes = readBytes(file);
         bytes[35] = 2;  // first free page: page 2, which holds data
         bytes[39] = 1;  // one free page
         writeBytes(file, bytes);
     }},
    {"TextValue",
     [](const fs::path& file) {
         rawSql(file,
                "CREATE TABLE ints(key TEXT PRIMARY KEY, value);"
                "INSERT INTO ints VALUES('best_time', 125), ('name', 'abc');");
     }},
    {"RealValue",
     [](const fs::path& file) {
         rawSql(file,
                "CREATE TABLE ints(key TEXT PRIMARY KEY, value);"
                "INSERT INTO ints VALUES('best_time', 125), ('ratio', 1.5);");
     }},
    {"ForeignTable",
     [](const fs::path& file) {
         rawSql(file,
                "CREATE TABLE ints(name TEXT, score INTEGER); INSERT INTO ints VALUES('best_time', 1);");
     }},
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndReplacedByAnEmptyStore) {
    GetParam().make(file_);
    const std::string original = readBytes(file_);
    ASSERT_FALSE(original.empty());

    auto store = Store::open(file_, log_);
    expectOneLineAbout(log_, file_);
    std::vector<fs::path> copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), original);
    EXPECT_NE(lines(log_)[0].find(copies[0].string()), std::string::npos) << log_.str();

    EXPECT_EQ(store->getInt("best_time", -1), -1);
    store->setInt("best_time", 60);
    store->flush();
    store.reset();
    EXPECT_EQ(Store::open(file_, log_)->getInt("best_time", -1), 60);
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, DamagedCopiesNeverOverwriteEachOther) {
    // Two damaged files within the same second must both be kept.
    writeBytes(file_, std::string(2000, 'a'));
    Store::open(file_, log_);
    writeBytes(file_, std::string(2000, 'b'));
    Store::open(file_, log_);

    std::vector<std::string> contents;
    for (const fs::path& copy : damagedCopies()) contents.push_back(readBytes(copy));
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0], std::string(2000, 'a'));
    EXPECT_EQ(contents[1], std::string(2000, 'b'));
    EXPECT_EQ(lines(log_).size(), 2u) << log_.str();
}

TEST_F(StoreTest, AFileWithNoRowsIsNotDamage) {
    // An empty file is what a crash right after creating it leaves behind.
    writeBytes(file_, "");
    auto store = Store::open(file_, log_);
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_TRUE(log_.str().empty()) << log_.str();
    store->setInt("a", 1);
    store->flush();
    EXPECT_EQ(Store::open(file_, log_)->getInt("a", 0), 1);
}

TEST_F(StoreTest, ValuesBeyondThirtyTwoBitsAreClamped) {
    rawSql(file_,
           "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "INSERT INTO ints VALUES('high', 1099511627776), ('low', -1099511627776),"
           "('top', 9223372036854775807), ('just_over', 2147483648);");
    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("high", 0), INT_MAX);
    EXPECT_EQ(store->getInt("low", 0), INT_MIN);
    EXPECT_EQ(store->getInt("top", 0), INT_MAX);
    EXPECT_EQ(store->getInt("just_over", 0), INT_MAX);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

// Sets the process umask for one scope, so a test can show the modes do not depend on it.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST_F(StoreTest, FileAndNewFoldersAreForTheOwnerOnly) {
    UmaskGuard permissive(0);
    const fs::path nested = dir_ / "a" / "b" / "store.db";
    auto store = Store::open(nested, log_);
    store->setInt("x", 1);
    store->flush();
    EXPECT_EQ(modeOf(dir_ / "a"), 0700u);
    EXPECT_EQ(modeOf(dir_ / "a" / "b"), 0700u);
    EXPECT_EQ(modeOf(nested), 0600u);

    writeSoundStore(file_);
    ::chmod(file_.c_str(), 0644);
    Store::open(file_, log_);
    EXPECT_EQ(modeOf(file_), 0600u);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

struct Obstacle {
    const char* name;
    bool defeated_by_root;  // root writes through permission bits
    std::function<void(const fs::path& file)> block;
    std::function<void(const fs::path& file)> unblock;
};
void PrintTo(const Obstacle& c, std::ostream* os) {
    *os << c.name;
}

const Obstacle kObstacles[] = {
    {"JournalPathIsAFolder", false,
     [](const fs::path& file) { fs::create_directory(fs::path(file) += "-journal"); },
     [](const fs::path& file) { fs::remove(fs::path(file) += "-journal"); }},
    {"ReadOnlyFolder", true, [](const fs::path& file) { ::chmod(file.parent_path().c_str(), 0500); },
     [](const fs::path& file) { ::chmod(file.parent_path().c_str(), 0700); }},
};

class FailingFlushTest : public StoreTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(FailingFlushTest, IsReportedOnceAndRetriedUntilItSucceeds) {
    const Obstacle& obstacle = GetParam();
    if (obstacle.defeated_by_root && runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    const fs::path file = dir_ / "data" / "store.db";
    auto store = Store::open(file, log_);
    store->setInt("keys_found", 1);
    store->flush();
    ASSERT_TRUE(log_.str().empty()) << log_.str();

    obstacle.block(file);
    store->setInt("keys_found", 2);
    store->flush();
    store->setInt("rooms_seen", 3);
    store->flush();
    store->flush();
    expectOneLineAbout(log_, file);
    EXPECT_EQ(store->getInt("keys_found", 0), 2);
    EXPECT_EQ(store->getInt("rooms_seen", 0), 3);

    obstacle.unblock(file);
    store->flush();
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
    {
        auto reopened = Store::open(file, log_);
        EXPECT_EQ(reopened->getInt("keys_found", 0), 2);
        EXPECT_EQ(reopened->getInt("rooms_seen", 0), 3);
    }

    // After a success, a new run of failures is news again.
    obstacle.block(file);
    store->setInt("keys_found", 4);
    store->flush();
    store->flush();
    EXPECT_EQ(lines(log_).size(), 2u) << log_.str();
    obstacle.unblock(file);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FailingFlushTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ReadOnlyFileIsReadButNotWritten) {
    if (runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    writeSoundStore(file_);
    ::chmod(file_.c_str(), 0400);
    const std::string before = readBytes(file_);

    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("best_time", 0), 125);
    store->setInt("best_time", 1);
    store->flush();
    store->flush();
    expectOneLineAbout(log_, file_);
    EXPECT_EQ(store->getInt("best_time", 0), 1);
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_EQ(modeOf(file_), 0400u);  // the player's choice to protect it stands
}

struct Unopenable {
    const char* name;
    bool defeated_by_root;
    std::function<fs::path(const fs::path& dir)> make;  // returns the store path to try
};
void PrintTo(const Unopenable& c, std::ostream* os) {
    *os << c.name;
}

const Unopenable kUnopenable[] = {
    {"ParentIsAFile", false,
     [](const fs::path& dir) {
         writeBytes(dir / "blocker", "x");
         return dir / "blocker" / "store.db";
     }},
    {"PathIsAFolder", false,
     [](const fs::path& dir) {
         fs::create_directory(dir / "store.db");
         return dir / "store.db";
     }},
    {"UnwritableFolder", true,
     [](const fs::path& dir) {
         fs::create_directory(dir / "locked");
         ::chmod((dir / "locked").c_str(), 0500);
         return dir / "locked" / "store.db";
     }},
};

class UnopenableStoreTest : public StoreTest, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(UnopenableStoreTest, FallsBackToMemoryAndSaysSoOnce) {
    if (GetParam().defeated_by_root && runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    const fs::path file = GetParam().make(dir_);
    auto store = Store::open(file, log_);
    ASSERT_NE(store, nullptr);
    expectOneLineAbout(log_, file);

    store->setInt("lives", 2);
    store->flush();
    store->flush();
    EXPECT_EQ(store->getInt("lives", 0), 2);
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
    EXPECT_TRUE(damagedCopies().empty());  // what could not be opened is not ours to move
}

INSTANTIATE_TEST_SUITE_P(Ways, UnopenableStoreTest, ::testing::ValuesIn(kUnopenable),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves and restores the variables the data folder depends on.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto& [name, saved] : saved_)
            if (const char* v = std::getenv(name)) saved = v;
    }
    void TearDown() override {
        for (auto& [name, saved] : saved_) {
            if (saved)
                ::setenv(name, saved->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    static void put(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
};

TEST_F(DataDirTest, FollowsOverrideThenXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path override_dir;
        fs::path expected;
    };
    const Case cases[] = {
        {"/xdg", "/home/p", {}, "/xdg/escape-house"},
        {"/xdg", "/home/p", "/custom/place", "/custom/place"},
        {"/xdg", "/home/p", "relative/place", "relative/place"},
        {std::nullopt, "/home/p", {}, "/home/p/.local/share/escape-house"},
        {"", "/home/p", {}, "/home/p/.local/share/escape-house"},
        {"relative/xdg", "/home/p", {}, "/home/p/.local/share/escape-house"},
    };
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(dataDirectory(c.override_dir), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " override=" << c.override_dir;
    }
    EXPECT_EQ(storeFile("/xdg/escape-house"), fs::path("/xdg/escape-house/store.db"));
}

}  // namespace
}  // namespace eh
