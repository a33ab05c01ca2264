#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
#include "tests/platform/store/filling_disk.h"
#include "tests/support/held_lock.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be read gives an empty string, because the stream iterators are
// at their end from the start. The damage test therefore asserts that its bytes are not empty
// before it compares them.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream's destructor flushes and closes the file, so the bytes are in place once the call
// returns and the store can be opened straight after.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t modeOf(const fs::path& p) {
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so a match with 0700 also shows that none of those three is set. stat follows symbolic links
    // and would report the mode of the target.
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// What the file itself holds for the key, as sqlite reads it, beyond what an int can hold.
sqlite3_int64 rawValue(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    // Stays -1 when the key has no row, so a caller should expect some other number.
    sqlite3_int64 value = -1;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM ints WHERE key = ?1", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    // The statement has to go before the connection: sqlite3_close refuses with SQLITE_BUSY while
    // a prepared statement is still open. SQLITE_STATIC above is sound for the same reason, as the
    // key outlives the statement.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// Builds a file with sqlite directly, to make rows the store itself would never write.
void rawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates the file if it is missing. A failed ASSERT leaves only this helper, so
    // the calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by sqlite and must go back through its own free, which accepts the
    // null left by a successful run.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A closing newline adds no empty entry: "a\nb\n" gives two lines, and an empty log gives none.
std::vector<std::string> lines(const std::ostringstream& log) {
    std::vector<std::string> out;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every message a player may see is one line that names the file involved.
void expectOneLineAbout(const std::ostringstream& log, const fs::path& file) {
    std::vector<std::string> got = lines(log);
    // Must stop the helper here, since got[0] does not exist when the log is empty.
    ASSERT_EQ(got.size(), 1u) << log.str();
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(got[0].rfind("escape-house: ", 0), 0u) << got[0];
    EXPECT_NE(got[0].find(file.string()), std::string::npos) << got[0];
}

// Root writes through permission bits by its capabilities. Taking them out of the effective set for one
// scope makes root meet the bits as a player does; that needs no privilege, and others have nothing to drop.
class PermissionBitsHold {
  public:
    PermissionBitsHold() {
        // If the capabilities cannot be read, lowered_ stays false and the destructor leaves the
        // process as it is.
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        // Works on a copy, because saved_ must keep the original sets for the destructor. Version
        // 3 of the interface spreads the capability bits over two 32-bit elements, hence the
        // arrays of two.
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // CAP_DAC_OVERRIDE is 1 and CAP_DAC_READ_SEARCH is 2, so both fall in element 0, with
        // masks 2 and 4. Only the effective set changes; the permitted set keeps the bits, and
        // that is what allows the destructor to raise them again.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsHold() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    // A copy would restore the capabilities when it died, while the first object still counted on
    // them being lowered.
    PermissionBitsHold(const PermissionBitsHold&) = delete;
    PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
};

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "eh-store-XXXXXX").string();
        // mkdtemp writes the real name over the XXXXXX, so it needs the string's own writable
        // buffer, and pattern names the folder only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "store.db";
    }
    void TearDown() override {
        // Some cases take write access away; give it back so the folder can go.
        std::error_code ec;
        // The chmod runs before the increment that steps into the folder, so a locked folder is
        // opened up before its contents are listed. Errors end the walk quietly instead of
        // throwing out of the teardown.
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it); it.increment(ec))
            if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
        ::chmod(dir_.c_str(), 0700);
        // Comes last because entries can be removed only from folders that are writable again.
        fs::remove_all(dir_, ec);
    }

    // Finds copies by the name prefix, directly inside dir_ and not in subfolders. Directory order
    // is unspecified, so a caller that compares several copies has to sort them.
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("store.db.damaged-", 0) == 0) out.push_back(entry.path());
        }
        return out;
    }

    // A member, so it is in force before SetUp and until after TearDown. Without it the cases that
    // rely on permission bits would see their writes succeed when the tests run as root.
    PermissionBitsHold as_a_player_;
    fs::path dir_;
    fs::path file_;
    // Shared by the stores a test opens, so line counts add up over several opens.
    std::ostringstream log_;
};

TEST_F(StoreTest, MissingKeyReadsTheFallback) {
    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("never_set", 42), 42);
    EXPECT_EQ(store->getInt("never_set", -7), -7);

    // An in-memory store has no file to write, yet flush must still be callable and must not lose
    // the value.
    auto memory = Store::inMemory();
    EXPECT_EQ(memory->getInt("never_set", 3), 3);
    memory->setInt("never_set", 4);
    memory->flush();
    EXPECT_EQ(memory->getInt("never_set", 3), 4);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    // Covers both ends of the int range, an empty key, a key that would break out of a statement
    // if it were pasted into the SQL text, and a key outside ASCII.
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
        // The scope closes this store before the next one opens, so whatever the second reads must
        // have come from the file.
        auto store = Store::open(file_, log_);
        for (const auto& [key, value] : cases) store->setInt(key, value);
        store->flush();
    }
    {
        auto store = Store::open(file_, log_);
        // The fallback 77 is none of the stored values, so a lost row cannot pass for a stored
        // one.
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

    // This second store lives only for the one statement. It still reads the fallback, which shows
    // that the raised value so far exists only inside the writer.
    EXPECT_EQ(Store::open(file_, log_)->getInt("doors_opened", 0), 0);
    writer->flush();
    EXPECT_EQ(Store::open(file_, log_)->getInt("doors_opened", 0), 3);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

// Two copies of the game on one store: each read the count when it started and each escapes once.
TEST_F(StoreTest, RaisesFromTwoCopiesOnOneFileAreAllCounted) {
    {
        auto earlier = Store::open(file_, log_);
        earlier->setInt("escapes", 5);
        earlier->flush();
    }
    // Both must be open before either flushes, so that both start from the 5 in the file.
    auto first = Store::open(file_, log_);
    auto second = Store::open(file_, log_);
    first->addInt("escapes", 1);
    second->addInt("escapes", 1);
    second->setInt("sticks", 0);  // a plain write of another key in between takes nothing away either
    EXPECT_EQ(first->getInt("escapes", 0), 6);
    EXPECT_EQ(second->getInt("escapes", 0), 6);
    EXPECT_TRUE(second->pending("escapes"));

    // The first flush turns the 5 on disk into 6. The second store also shows 6, but its flush has
    // to add its 1 to what the file holds now, giving 7; writing its own 6 would lose an escape.
    // The first store's next raise likewise lands on the 7 it has not yet seen and makes 8.
    first->flush();
    EXPECT_EQ(first->getInt("escapes", 0), 6);
    second->flush();
    // Read back in the same transaction: the count this copy's escape made.
    EXPECT_EQ(second->getInt("escapes", 0), 7);
    EXPECT_FALSE(second->pending("escapes"));
    first->addInt("escapes", 1);
    first->flush();
    EXPECT_EQ(first->getInt("escapes", 0), 8);

    auto reopened = Store::open(file_, log_);
    EXPECT_EQ(reopened->getInt("escapes", 0), 8);
    // The fallback of -1 tells a stored 0 from a missing row.
    EXPECT_EQ(reopened->getInt("sticks", -1), 0);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

TEST_F(StoreTest, AValueSetOutrightReplacesWhatAnotherCopyWrote) {
    auto mine = Store::open(file_, log_);
    auto other = Store::open(file_, log_);
    other->setInt("a", 50);
    other->setInt("b", 50);
    other->flush();
    // Traced for the two keys: "a" is raised by 1 and then set to 10, which drops the raise and
    // gives 10, not 11 or 51. "b" is set to 10 and raised by 2, giving 12 and not 52, because a
    // set value no longer depends on the 50 in the file.
    mine->addInt("a", 1);
    mine->setInt("a", 10);  // a set after a raise wins
    mine->setInt("b", 10);
    mine->addInt("b", 2);  // a raise after a set goes with the set value
    mine->flush();
    EXPECT_EQ(mine->getInt("a", 0), 10);
    EXPECT_EQ(mine->getInt("b", 0), 12);
    auto reopened = Store::open(file_, log_);
    EXPECT_EQ(reopened->getInt("a", 0), 10);
    EXPECT_EQ(reopened->getInt("b", 0), 12);
}

TEST_F(StoreTest, ARaiseStopsAtTheLimitsOfAnInt) {
    auto store = Store::open(file_, log_);
    auto memory = Store::inMemory();
    for (Store* s : {store.get(), memory.get()}) {
        s->setInt("top", INT_MAX);
        s->setInt("bottom", INT_MIN);
        s->flush();
        s->addInt("top", 1);
        s->addInt("bottom", -1);
        s->addInt("fresh", INT_MAX);
        // Two raises of INT_MAX add up to 4294967294, more than an int can hold, before anything
        // is flushed. The gathered raise has to stop at the limit as well as the final value.
        s->addInt("fresh", INT_MAX);
        // The first pass checks the values while the raises are still pending, the second after
        // they have been written.
        for (int flushed = 0; flushed < 2; ++flushed) {
            EXPECT_EQ(s->getInt("top", 0), INT_MAX);
            EXPECT_EQ(s->getInt("bottom", 0), INT_MIN);
            EXPECT_EQ(s->getInt("fresh", 0), INT_MAX);
            s->flush();
        }
    }
    auto reopened = Store::open(file_, log_);
    EXPECT_EQ(reopened->getInt("top", 0), INT_MAX);
    EXPECT_EQ(reopened->getInt("bottom", 0), INT_MIN);
    EXPECT_EQ(reopened->getInt("fresh", 0), INT_MAX);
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
    // sqlite keeps its rollback journal under this name while a write transaction is open.
    EXPECT_FALSE(fs::exists(dir_ / "store.db-journal"));

    // The counterpart: a real change must alter the bytes, or the equality above would prove
    // nothing.
    store->setInt("deaths", 2);
    store->flush();
    EXPECT_NE(readBytes(file_), before);
}

// One way to spoil a store file; make must leave a file that is not empty at the given path. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};
// GoogleTest finds this overload by the argument's type, so it must stay in the type's namespace.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The store is closed on return, so a caller can edit the file's bytes directly. best_time is 125
// here, a number later tests look for.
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
         // The extra 100 bytes make the cut fall inside a page and not on a page boundary. The
         // file header survives, so the start still looks like a database.
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
    {"OverwrittenPage",
     [](const fs::path& file) {
         writeSoundStore(file);
         std::string bytes = readBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With pages of 4096 bytes this wipes the second page and leaves the first, with the file
         // header, intact. The size check before it makes sure that more pages follow.
         for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         writeBytes(file, bytes);
     }},
    {"BrokenFreeList",
     [](const fs::path& file) {
         // Every row still reads fine, but the next write would reuse a page that is in use.
         writeSoundStore(file);
         std::string bytes = readBytes(file);
         // Both header fields are four bytes, most significant first, at 32 to 35 and 36 to 39.
         // Setting the last byte is enough because the others are zero in a file with no free
         // pages.
         bytes[35] = 2;  // first free page: page 2, which holds data
         bytes[39] = 1;  // one free page
         writeBytes(file, bytes);
     }},
    {"TextValue",
     [](const fs::path& file) {
         // The best_time row is valid here, but the test expects it to read as missing afterwards:
         // one value of the wrong type condemns the whole file.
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
         // The table has the expected name but neither a key nor a value column.
         rawSql(file,
                "CREATE TABLE ints(name TEXT, score INTEGER); INSERT INTO ints VALUES('best_time', 1);");
     }},
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndReplacedByAnEmptyStore) {
    GetParam().make(file_);
    // Taken before opening, because opening is what moves the file away.
    const std::string original = readBytes(file_);
    ASSERT_FALSE(original.empty());

    auto store = Store::open(file_, log_);
    expectOneLineAbout(log_, file_);
    std::vector<fs::path> copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), original);
    EXPECT_NE(lines(log_)[0].find(copies[0].string()), std::string::npos) << log_.str();

    // The fallback shows that the new store starts empty, with nothing salvaged from the old file,
    // even where best_time was still readable.
    EXPECT_EQ(store->getInt("best_time", -1), -1);
    store->setInt("best_time", 60);
    store->flush();
    store.reset();
    EXPECT_EQ(Store::open(file_, log_)->getInt("best_time", -1), 60);
    // Still one line after the second open, so the replacement file was accepted as sound.
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, DamagedCopiesNeverOverwriteEachOther) {
    // Two damaged files within the same second must both be kept.
    writeBytes(file_, std::string(2000, 'a'));
    // The returned store is dropped at once, which closes the file before the next line overwrites
    // it.
    Store::open(file_, log_);
    writeBytes(file_, std::string(2000, 'b'));
    Store::open(file_, log_);

    std::vector<std::string> contents;
    for (const fs::path& copy : damagedCopies()) contents.push_back(readBytes(copy));
    // Sorted because the folder lists its entries in no fixed order.
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0], std::string(2000, 'a'));
    EXPECT_EQ(contents[1], std::string(2000, 'b'));
    EXPECT_EQ(lines(log_).size(), 2u) << log_.str();
}

TEST_F(StoreTest, AFileWithNoRowsIsNotDamage) {
    // An empty file is what a crash right after creating it leaves behind.
    writeBytes(file_, "");
    // sqlite takes a file of zero length for a new database without tables, so the store has to
    // create its table here and not report damage.
    auto store = Store::open(file_, log_);
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_TRUE(log_.str().empty()) << log_.str();
    store->setInt("a", 1);
    store->flush();
    EXPECT_EQ(Store::open(file_, log_)->getInt("a", 0), 1);
}

TEST_F(StoreTest, ValuesBeyondThirtyTwoBitsAreClamped) {
    // 1099511627776 is 2 to the 40th, and 2147483648 is INT_MAX plus one, the smallest value that
    // needs clamping.
    rawSql(file_,
           "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "INSERT INTO ints VALUES('high', 1099511627776), ('low', -1099511627776),"
           "('top', 9223372036854775807), ('just_over', 2147483648);");
    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("high", 0), INT_MAX);
    EXPECT_EQ(store->getInt("low", 0), INT_MIN);
    EXPECT_EQ(store->getInt("top", 0), INT_MAX);
    EXPECT_EQ(store->getInt("just_over", 0), INT_MAX);
    // A raise never pulls such a value back into range: the game never lowers a count.
    store->addInt("high", 1);
    store->addInt("low", -1);
    store->flush();
    // Read as 64 bits on purpose: getInt would answer INT_MAX both for the untouched row and for
    // one rewritten as INT_MAX.
    EXPECT_EQ(rawValue(file_, "high"), 1099511627776);
    EXPECT_EQ(rawValue(file_, "low"), -1099511627776);
    EXPECT_EQ(store->getInt("high", 0), INT_MAX);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

// Sets the process umask for one scope, so a test can show the modes do not depend on it.
class UmaskGuard {
  public:
    // umask returns the previous mask as it sets the new one, so a single call does both. The mask
    // belongs to the whole process, not to this scope alone.
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST_F(StoreTest, FileAndNewFoldersAreForTheOwnerOnly) {
    // A mask of 0 removes no bits, so the narrow modes below can only come from the store itself.
    UmaskGuard permissive(0);
    const fs::path nested = dir_ / "a" / "b" / "store.db";
    auto store = Store::open(nested, log_);
    store->setInt("x", 1);
    store->flush();
    EXPECT_EQ(modeOf(dir_ / "a"), 0700u);
    EXPECT_EQ(modeOf(dir_ / "a" / "b"), 0700u);
    EXPECT_EQ(modeOf(nested), 0600u);

    // A file that already exists is treated too: 0644 is narrowed to 0600 by the next open.
    writeSoundStore(file_);
    ::chmod(file_.c_str(), 0644);
    Store::open(file_, log_);
    EXPECT_EQ(modeOf(file_), 0600u);
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

struct Obstacle {
    const char* name;
    std::function<void(const fs::path& file)> block;
    std::function<void(const fs::path& file)> unblock;
    const char* trouble;  // what the player is told
};
void PrintTo(const Obstacle& c, std::ostream* os) {
    *os << c.name;
}

const Obstacle kObstacles[] = {
    {"JournalPathIsAFolder", [](const fs::path& file) { fs::create_directory(fs::path(file) += "-journal"); },
     [](const fs::path& file) { fs::remove(fs::path(file) += "-journal"); },
     "the save file could not be written"},
    {"ReadOnlyFolder", [](const fs::path& file) { ::chmod(file.parent_path().c_str(), 0500); },
     [](const fs::path& file) { ::chmod(file.parent_path().c_str(), 0700); },
     "the save file or its folder cannot be written"},
    {"FullDisk", [](const fs::path&) { FillingDisk::fill(); },
     [](const fs::path&) { FillingDisk::makeRoom(); }, "the disk is full"},
};

class FailingFlushTest : public StoreTest, public ::testing::WithParamInterface<Obstacle> {
  protected:
    FillingDisk disk_;
    // Game time passing in frames of 1/4 s, as the engine hands it on.
    static void play(Store& store, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) store.advance(0.25);
    }
};

TEST_P(FailingFlushTest, IsReportedOnceAndTriedAgainOnABackOffUntilItSucceeds) {
    const Obstacle& obstacle = GetParam();
    const fs::path file = dir_ / "data" / "store.db";
    auto store = Store::open(file, log_);
    store->setInt("keys_found", 1);
    store->flush();
    ASSERT_TRUE(log_.str().empty()) << log_.str();

    obstacle.block(file);
    store->setInt("keys_found", 2);
    store->flush();  // fails; the next try comes 1 s later
    store->setInt("rooms_seen", 3);
    store->addInt("escapes", 1);
    store->flush();  // something new: tried at once, fails; then 2 s
    store->flush();  // nothing new: waits for its time
    expectOneLineAbout(log_, file);
    EXPECT_NE(log_.str().find("will try again"), std::string::npos) << log_.str();
    EXPECT_EQ(store->trouble(), obstacle.trouble);
    EXPECT_EQ(store->getInt("keys_found", 0), 2);
    EXPECT_EQ(store->getInt("rooms_seen", 0), 3);
    EXPECT_EQ(store->getInt("escapes", 0), 1);
    EXPECT_FALSE(store->finish());

    play(*store, 2.0);  // tried and failed again; then 4 s
    obstacle.unblock(file);
    play(*store, 3.75);
    EXPECT_TRUE(store->pending("escapes"));
    play(*store, 0.25);
    EXPECT_FALSE(store->pending("escapes"));
    EXPECT_EQ(store->trouble(), "");
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
    {
        auto reopened = Store::open(file, log_);
        EXPECT_EQ(reopened->getInt("keys_found", 0), 2);
        EXPECT_EQ(reopened->getInt("rooms_seen", 0), 3);
        EXPECT_EQ(reopened->getInt("escapes", 0), 1);  // added once, for all the failed tries
    }

    // After a success, a new run of failures is news again, and its first wait is 1 s again.
    obstacle.block(file);
    store->setInt("keys_found", 4);
    store->flush();
    store->flush();
    EXPECT_EQ(lines(log_).size(), 2u) << log_.str();
    obstacle.unblock(file);
    play(*store, 1.0);
    EXPECT_FALSE(store->pending("keys_found"));
    EXPECT_TRUE(store->finish());
}

TEST_P(FailingFlushTest, ALongFailureIsStillTriedEveryThirtySeconds) {
    const fs::path file = dir_ / "data" / "store.db";
    auto store = Store::open(file, log_);
    store->setInt("keys_found", 1);
    store->flush();
    GetParam().block(file);
    store->addInt("escapes", 1);
    store->flush();
    play(*store, 600.0);
    GetParam().unblock(file);
    play(*store, 30.0);
    EXPECT_FALSE(store->pending("escapes"));
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FailingFlushTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ReadOnlyFileIsReadButNotWritten) {
    writeSoundStore(file_);
    ::chmod(file_.c_str(), 0400);
    const std::string before = readBytes(file_);

    // Mode 0400 still lets the owner read, so opening succeeds without a message and only the
    // flush has something to report.
    auto store = Store::open(file_, log_);
    EXPECT_EQ(store->getInt("best_time", 0), 125);
    store->setInt("best_time", 1);
    store->flush();
    store->flush();
    expectOneLineAbout(log_, file_);
    // The new value holds for this store object although the file keeps 125.
    EXPECT_EQ(store->getInt("best_time", 0), 1);
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_EQ(modeOf(file_), 0400u);  // the player's choice to protect it stands
}

// A path where no store file can be used. make prepares the obstacle inside dir and must return a
// path whose text appears in the message.
struct Unopenable {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the store path to try
};
void PrintTo(const Unopenable& c, std::ostream* os) {
    *os << c.name;
}

const Unopenable kUnopenable[] = {
    {"ParentIsAFile",
     [](const fs::path& dir) {
         // The path runs through a regular file, so no folder can be created there.
         writeBytes(dir / "blocker", "x");
         return dir / "blocker" / "store.db";
     }},
    {"PathIsAFolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "store.db");
         return dir / "store.db";
     }},
    {"UnwritableFolder",
     [](const fs::path& dir) {
         // Mode 0500 allows looking into the folder but not creating a file in it.
         fs::create_directory(dir / "locked");
         ::chmod((dir / "locked").c_str(), 0500);
         return dir / "locked" / "store.db";
     }},
};

class UnopenableStoreTest : public StoreTest, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(UnopenableStoreTest, FallsBackToMemoryAndSaysSoOnce) {
    const fs::path file = GetParam().make(dir_);
    auto store = Store::open(file, log_);
    ASSERT_NE(store, nullptr);
    expectOneLineAbout(log_, file);

    store->setInt("lives", 2);
    store->flush();
    store->flush();
    EXPECT_EQ(store->getInt("lives", 0), 2);
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
    // Matters most for PathIsAFolder, where the folder has the store's own name and a rename would
    // leave a copy beside it.
    EXPECT_TRUE(damagedCopies().empty());  // what could not be opened is not ours to move
}

INSTANTIATE_TEST_SUITE_P(Ways, UnopenableStoreTest, ::testing::ValuesIn(kUnopenable),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns where the link points
};
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

// The three targets show different harm from following a link: reading or changing another store,
// moving or replacing a file that looks damaged, and creating a file that was not there.
const LinkCase kLinks[] = {
    {"ToAnotherStore",
     [](const fs::path& dir) {
         writeSoundStore(dir / "other.db");
         return dir / "other.db";
     }},
    {"ToAPlainFile",
     [](const fs::path& dir) {
         writeBytes(dir / "notes.txt", "the player's own notes\n");
         return dir / "notes.txt";
     }},
    {"ToNothing", [](const fs::path& dir) { return dir / "missing.db"; }},
};

class LinkedStoreTest : public StoreTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedStoreTest, IsNotFollowedAndSaysSoOnce) {
    const fs::path target = GetParam().make(dir_);
    std::error_code ec;
    // 0644 is wider than the 0600 the store gives its own files, so a mode changed through the
    // link would show up below.
    if (fs::exists(target)) fs::permissions(target, fs::perms(0644), ec);
    const bool existed = fs::exists(target);
    const std::string before = existed ? readBytes(target) : "";
    fs::create_symlink(target, file_);

    auto store = Store::open(file_, log_);
    ASSERT_NE(store, nullptr);
    expectOneLineAbout(log_, file_);
    EXPECT_NE(log_.str().find("is a symbolic link"), std::string::npos) << log_.str();
    EXPECT_NE(log_.str().find("not used"), std::string::npos) << log_.str();
    // The linked store holds 125 for best_time, so the fallback of -1 shows that it was not read.
    EXPECT_EQ(store->getInt("best_time", -1), -1);  // nothing is read through it either
    store->setInt("best_time", 1);
    store->addInt("escapes", 1);
    store->flush();
    EXPECT_EQ(store->getInt("best_time", 0), 1);
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();

    EXPECT_TRUE(fs::is_symlink(file_));
    // exists follows the link, while is_symlink looks at the link itself. For ToNothing this line
    // checks that the missing target was not created.
    EXPECT_EQ(fs::exists(target), existed);
    if (existed) {
        EXPECT_EQ(readBytes(target), before);
        EXPECT_EQ(modeOf(target), 0644u);
    }
    EXPECT_TRUE(damagedCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedStoreTest, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// What the file says of itself, read without the store.
int fileVersion(const fs::path& file) {
    sqlite3* db = nullptr;
    int version = -1;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return version;
}

TEST_F(StoreTest, ANewStoreAndAnOlderOneCarryThisVersionAndKeepTheirCounts) {
    {
        auto store = Store::open(file_, log_);
        store->setInt("escapes", 1);
        store->flush();
    }
    EXPECT_EQ(fileVersion(file_), 1);

    // What every store was before it knew its version.
    const fs::path older = dir_ / "older.db";
    rawSql(older,
           "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "INSERT INTO ints VALUES('escapes', 41);");
    ASSERT_EQ(fileVersion(older), 0);
    auto store = Store::open(older, log_);
    EXPECT_EQ(fileVersion(older), 1);
    EXPECT_EQ(store->getInt("escapes", 0), 41);
    store->addInt("escapes", 1);
    store->flush();
    EXPECT_EQ(rawValue(older, "escapes"), 42);
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_TRUE(log_.str().empty()) << log_.str();
}

struct LayoutCase {
    const char* name;
    const char* sql;
    int count;  // what the escapes read
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Stores a newer version of the game may write: left as they are, read as far as they can be.
const LayoutCase kNewerStores[] = {
    {"AWordForAValue",
     "CREATE TABLE ints(key TEXT PRIMARY KEY, value);"
     "INSERT INTO ints VALUES('escapes', 41), ('name', 'Mari'); PRAGMA user_version = 2;",
     41},
    {"TheTableRenamed",
     "CREATE TABLE counts(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
     "INSERT INTO counts VALUES('escapes', 41); PRAGMA user_version = 2;",
     0},
    {"AnExtraColumnThatMustBeSet",
     "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL, since INTEGER NOT NULL);"
     "INSERT INTO ints VALUES('escapes', 41, 7); PRAGMA user_version = 2;",
     41},
};

class NewerStoreTest : public StoreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(NewerStoreTest, IsLeftAsItIsAndTheGamePlaysOnWithoutSavingSayingWhy) {
    rawSql(file_, GetParam().sql);
    const std::string before = readBytes(file_);

    auto store = Store::open(file_, log_);
    expectOneLineAbout(log_, file_);
    EXPECT_NE(log_.str().find("newer version of the game (store version 2; this one knows up to 1)"),
              std::string::npos)
        << log_.str();
    EXPECT_EQ(store->getInt("escapes", 0), GetParam().count);
    store->addInt("escapes", 1);
    store->flush();
    store->advance(60.0);
    EXPECT_EQ(store->getInt("escapes", 0), GetParam().count + 1);
    EXPECT_TRUE(store->pending("escapes"));
    EXPECT_EQ(store->trouble(), "the save file is from a newer version of the game");
    Outcome kept = store->finish();
    EXPECT_EQ(kept.why(), "the save file is from a newer version of the game (\"" + file_.string() + "\")");
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
    store.reset();
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_TRUE(damagedCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, NewerStoreTest, ::testing::ValuesIn(kNewerStores),
                         [](const auto& info) { return std::string(info.param.name); });

// Files of this version or an older one that the game never laid out so: not doubled with a table of the
// game's own beside what they hold, but moved aside as damaged.
const LayoutCase kForeignLayouts[] = {
    {"TableRenamed",
     "CREATE TABLE counts(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
     "INSERT INTO counts VALUES('escapes', 41); PRAGMA user_version = 1;",
     0},
    {"TableRenamedBeforeVersions",
     "CREATE TABLE counts(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO counts "
     "VALUES('escapes', 41);",
     0},
    {"AnExtraColumnThatMustBeSet",
     "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL, since INTEGER NOT NULL);"
     "INSERT INTO ints VALUES('escapes', 41, 7);",
     0},
    {"ATriggerBesideTheTable",
     "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
     "CREATE TRIGGER nope BEFORE INSERT ON ints BEGIN SELECT RAISE(FAIL, 'no'); END; PRAGMA user_version = "
     "1;",
     0},
};

class ForeignLayoutTest : public StoreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ForeignLayoutTest, IsReportedAndMovedAsideNotDoubled) {
    rawSql(file_, GetParam().sql);
    const std::string before = readBytes(file_);

    auto store = Store::open(file_, log_);
    expectOneLineAbout(log_, file_);
    std::vector<fs::path> copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), before);
    store->addInt("escapes", 1);
    store->flush();
    EXPECT_FALSE(store->pending("escapes"));
    store.reset();
    EXPECT_EQ(rawValue(file_, "escapes"), 1);
    EXPECT_EQ(fileVersion(file_), 1);
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ForeignLayoutTest, ::testing::ValuesIn(kForeignLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ALockThatStaysIsReportedOnceAndTheSaveComesWhenItGoes) {
    auto store = Store::open(file_, log_);
    store->setInt("escapes", 1);
    store->flush();
    HeldLock other(file_);

    store->addInt("escapes", 1);
    store->flush();
    // Another copy of the game saving at the same moment is no news.
    EXPECT_TRUE(store->pending("escapes"));
    EXPECT_EQ(store->trouble(), "");
    EXPECT_TRUE(log_.str().empty()) << log_.str();
    for (int i = 0; i < 120; ++i) {
        store->advance(0.5);
        store->flush();
    }
    expectOneLineAbout(log_, file_);
    EXPECT_NE(log_.str().find("another program holds its lock"), std::string::npos) << log_.str();
    EXPECT_EQ(store->trouble(), "another program is using the save file");
    EXPECT_EQ(store->finish().why(),
              "another program is using the save file (\"" + file_.string() + "\": database is locked)");

    other.release();
    store->advance(30.0);
    EXPECT_FALSE(store->pending("escapes"));
    EXPECT_EQ(rawValue(file_, "escapes"), 2);
    EXPECT_EQ(lines(log_).size(), 1u) << log_.str();
}

// Saves and restores the variables the data folder depends on.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null from getenv means the variable is unset, which the empty optional keeps apart
        // from one set to an empty string.
        for (auto& [name, saved] : saved_)
            if (const char* v = std::getenv(name)) saved = v;
    }
    void TearDown() override {
        // The environment is shared by the whole process, so a variable that was unset has to be
        // removed again and not left empty for later tests.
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
    // An override is used exactly as given, even a relative one, without the app name added.
    // XDG_DATA_HOME counts only when it is an absolute path: unset, empty and relative values all
    // fall through to HOME.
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
        EXPECT_EQ(dataDirectory(c.override_dir, "escape-house"), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " override=" << c.override_dir;
    }
    EXPECT_EQ(storeFile("/xdg/escape-house"), fs::path("/xdg/escape-house/store.db"));
}

}  // namespace
}  // namespace eh
