#include "platform/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/core/program_name.h"
#include "platform/store/store_file_sync.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

// Only the owner may read what the player did.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// How long to wait for another copy of the game that holds the file's lock.
constexpr int kOpenWaitMs = 5000;
constexpr int kFlushWaitMs = 1000;

std::string quoted(const fs::path& p) {
    std::string q = "\"";
    q += p.string();
    q += '"';
    return q;
}

// Creates the missing folders on the way to `dir`; the ones made here get owner-only access, the ones the
// player already had are left as they are.
std::string makeFolders(const fs::path& dir) {
    if (dir.empty()) return {};
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the folder " + quoted(dir) + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return quoted(dir) + " is not a folder";
    for (const fs::path& p : missing) ::chmod(p.c_str(), kFolderMode);
    return {};
}

// Makes the file owner-only before sqlite sees it: sqlite would create it world-readable, and its journal
// copies the file's mode. An existing file keeps only its owner bits, so a read-only file stays read-only.
// A symbolic link is refused, never followed: the game would change the mode of, and write into, whatever
// file it points at, or create one where a dangling link points.
std::string prepareFile(const fs::path& file) {
    static constexpr const char* kLink =
        "it is a symbolic link, which the game does not follow; it was not used";
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return kLink;
    // Without following, also when a link has taken the file's place since the look above.
    constexpr int kNoFollow = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    bool made = false;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | kNoFollow);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | kNoFollow, kFileMode);
        made = fd >= 0;
        // Another copy of the game may have made it in between: then it is opened as it is.
        if (fd < 0 && errno == EEXIST) fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | kNoFollow);
    }
    if (fd < 0) return errno == ELOOP ? kLink : std::strerror(errno);
    std::string problem;
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
    } else {
        // The umask may have taken owner bits away from a new file.
        mode_t wanted = made ? kFileMode : st.st_mode & kFileMode;
        if ((st.st_mode & 07777) != wanted) ::fchmod(fd, wanted);
    }
    ::close(fd);
    return problem;
}

// sqlite keeps its journal beside the file, and reports anything else standing there only as an I/O error.
std::string journalProblem(const fs::path& file) {
    fs::path journal = file;
    journal += "-journal";
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    const char* what = S_ISLNK(st.st_mode)   ? "a symbolic link"
                       : S_ISDIR(st.st_mode) ? "a folder"
                                             : "not a file";
    return quoted(journal) + ", where it keeps its journal, is " + what + "; move that away";
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the damaged file (and any journal that belongs to it) to a name not yet taken. Returns the new
// name, or an empty path with `error` set.
fs::path moveAside(const fs::path& file, std::string& error) {
    static constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
    std::error_code ec;
    fs::path base = file;
    base += ".damaged-";
    base += timestamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(fs::path(target) += "-journal", ec); ++n) {
        target = base;
        target += "-";
        target += std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // Keeping a hot journal next to its own file lets someone still recover the old copy with sqlite.
    for (const char* suffix : kCompanions) {
        fs::path from = file, to = target;
        from += suffix;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    return target;
}

// The integrity check lists every fault on its own line; the player needs the first one only.
std::string firstFinding(const std::string& report) {
    std::string first;
    bool more = false;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.rfind("***", 0) == 0) continue;
        if (!first.empty()) {
            more = true;
            break;
        }
        first = line;
    }
    if (first.empty()) return "failed the integrity check";
    return more ? first + ", and more" : first;
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Steps a cached statement to its end and makes it ready to run again.
int runCached(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

std::unique_ptr<Store> Store::inMemory() noexcept {
    return std::unique_ptr<Store>(new (std::nothrow) Store());
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, std::ostream& log) noexcept {
    std::unique_ptr<Store> store(new (std::nothrow) Store());
    if (!store) return store;
    store->log_ = &log;
    const char* keep_going = "; progress will not be saved this session. ";
    try {
        store->file_ = file;
        std::string problem = makeFolders(file.parent_path());
        if (problem.empty()) problem = prepareFile(file);
        if (problem.empty()) problem = journalProblem(file);
        if (!problem.empty()) {
            store->say(
                "cannot open the store " + quoted(file) + " (" + problem + ")" + keep_going +
                "Check that it names a file in a folder you can write, or choose another with --data-dir.");
            return store;
        }
        Attempt attempt = store->attach();
        if (attempt.outcome == Outcome::damaged) {
            store->detach();
            std::string error;
            fs::path aside = moveAside(file, error);
            if (aside.empty()) {
                store->say("the store " + quoted(file) + " is damaged (" + attempt.reason +
                           ") and could not be moved aside (" + error + ")" + keep_going +
                           "Move the file away to start afresh.");
                return store;
            }
            store->say("the store " + quoted(file) + " was damaged (" + attempt.reason +
                       "); it was moved to " + quoted(aside) +
                       " and the game starts afresh. Keep that copy only if you want to recover it.");
            problem = prepareFile(file);
            attempt = problem.empty() ? store->attach() : Attempt{Outcome::failed, problem};
        }
        if (attempt.outcome != Outcome::ok) {
            bool locked = store->db_ && (sqlite3_errcode(store->db_) & 0xff) == SQLITE_BUSY;
            store->detach();
            store->say("cannot open the store " + quoted(file) + " (" + attempt.reason + ")" + keep_going +
                       (locked ? "Another program, perhaps another copy of the game, kept it locked for " +
                                     std::to_string(kOpenWaitMs / 1000) +
                                     " s; close that, or choose another with --data-dir."
                               : "Check that the file and its folder can be written, or choose another with "
                                 "--data-dir."));
        }
    } catch (...) {
        store->detach();
        try {
            store->say("cannot open the store " + quoted(file) + keep_going +
                       "Check that the file and its folder can be written.");
        } catch (...) {
        }
    }
    return store;
}

Store::Attempt Store::attach() {
    values_.clear();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {Outcome::failed, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
    // Another copy of the game may hold the lock while it saves, slowly on a busy disk; wait for it rather
    // than fail. Opening comes before the first frame, so it may wait longer than a flush.
    sqlite3_busy_timeout(db_, kOpenWaitMs);

    auto fault = [this](int code) {
        return Attempt{isDamage(code) ? Outcome::damaged : Outcome::failed, sqlite3_errmsg(db_)};
    };

    // The first read of the file tells a foreign or broken file apart from a sound one.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            if (text) verdict += reinterpret_cast<const char*>(text) + std::string("\n");
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fault(rc);
    if (verdict != "ok\n") return {Outcome::damaged, firstFinding(verdict)};

    // A rollback journal synced in full keeps a flushed value even when the process is killed at once.
    static constexpr const char* kSetup[] = {
        "PRAGMA journal_mode=DELETE",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    };
    for (const char* sql : kSetup) {
        rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) return fault(rc);
    }

    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM ints", -1, &st, nullptr);
    // A table of that name without those columns belongs to something else.
    if ((rc & 0xff) == SQLITE_ERROR) return {Outcome::damaged, sqlite3_errmsg(db_)};
    if (rc != SQLITE_OK) return fault(rc);
    Attempt result{Outcome::ok, {}};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
            result = {Outcome::damaged, "a row does not hold a name and a whole number"};
            break;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        values_[std::move(key)] = Entry{clampToInt(sqlite3_column_int64(st, 1)), false};
    }
    if (result.outcome == Outcome::ok && rc != SQLITE_DONE) result = fault(rc);
    sqlite3_finalize(st);
    if (result.outcome != Outcome::ok) return result;

    struct Cached {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Cached cached[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&upsert_,
         "INSERT INTO ints(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        // Stops at the limits of an int, but leaves a value that some other tool put beyond them where it is.
        {&raise_,
         "INSERT INTO ints(key, value) VALUES(?1, max(min(?2, 2147483647), -2147483648)) ON CONFLICT(key) "
         "DO UPDATE SET value = max(min(value + ?2, max(value, 2147483647)), min(value, -2147483648))"},
        {&select_, "SELECT value FROM ints WHERE key = ?1"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Cached& c : cached) {
        rc = sqlite3_prepare_v2(db_, c.sql, -1, c.slot, nullptr);
        if (rc != SQLITE_OK) return fault(rc);
    }
    sqlite3_busy_timeout(db_, kFlushWaitMs);
    return result;
}

void Store::detach() noexcept {
    for (sqlite3_stmt** st : {&begin_, &upsert_, &raise_, &select_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
}

Store::~Store() {
    detach();
}

void Store::say(const std::string& line) const noexcept {
    if (!log_) return;
    try {
        // Whatever the reason text holds, the message stays on one line.
        std::string flat = line;
        for (char& c : flat)
            if (c == '\n' || c == '\r') c = ' ';
        *log_ << programName() << ": " << flat << std::endl;
    } catch (...) {
        // A broken log must not take the game down with it.
    }
}

int Store::getInt(std::string_view key, int fallback) const noexcept {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.value;
}

void Store::setInt(std::string_view key, int value) noexcept {
    try {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(std::string(key), Entry{value, true});
        } else {
            if (it->second.value == value && it->second.added == 0) return;
            it->second = Entry{value, true};
        }
        changed_ = true;
    } catch (...) {
        // Out of memory: this one value is lost, the game goes on.
    }
}

void Store::addInt(std::string_view key, int amount) noexcept {
    if (amount == 0) return;
    try {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.emplace(std::string(key), Entry{0, false}).first;
        Entry& entry = it->second;
        entry.value = clampToInt(static_cast<sqlite3_int64>(entry.value) + amount);
        // A value still to be written as it is carries the raise in it.
        if (!entry.dirty) entry.added += amount;
        changed_ = true;
    } catch (...) {
        // Out of memory: this one raise is lost, the game goes on.
    }
}

bool Store::pending(std::string_view key) const noexcept {
    auto it = values_.find(key);
    return it != values_.end() && (it->second.dirty || it->second.added != 0);
}

void Store::flush() noexcept {
    if (!changed_) return;
    if (!db_) {
        for (auto& entry : values_) entry.second = Entry{entry.second.value, false};
        changed_ = false;
        return;
    }
    try {
        write();
    } catch (...) {
        // Only building the message can throw; the changes stay pending either way.
    }
}

// Adds the raise to the value on disk and takes that value, which may hold other copies' raises too.
int Store::applyRaise(const std::string& key, Entry& entry) {
    sqlite3_bind_text(raise_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(raise_, 2, entry.added);
    int rc = runCached(raise_);
    sqlite3_clear_bindings(raise_);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    rc = sqlite3_step(select_);
    // Should the commit fail, the raise stays pending and this value still includes it.
    if (rc == SQLITE_ROW) entry.value = clampToInt(sqlite3_column_int64(select_, 0));
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

void Store::write() {
    int rc = runCached(begin_);
    for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
        const std::string& key = it->first;
        Entry& entry = it->second;
        if (entry.dirty) {
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, entry.value);
            rc = runCached(upsert_);
            sqlite3_clear_bindings(upsert_);
        } else if (entry.added != 0) {
            rc = applyRaise(key, entry);
        }
    }
    if (rc == SQLITE_OK) rc = runCached(commit_);
    if (rc != SQLITE_OK) {
        std::string reason = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) runCached(rollback_);
        if (!failing_) {
            failing_ = true;
            say("could not save progress to " + quoted(file_) + " (" + reason +
                "); the game goes on and will try again. Check that the disk has free space and that the " +
                "file and its folder can be written.");
        }
        return;
    }
    for (auto& entry : values_) entry.second = Entry{entry.second.value, false};
    changed_ = false;
    failing_ = false;
    storeFileWritten();
}

}  // namespace eh
