// Opening the store's file: damage moved aside, another version's file left alone, an older one upgraded.
#include <sqlite3.h>

#include "platform/store/store.h"
#include "platform/store/store_file.h"
#include "platform/store/store_layout.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

// How long to wait for another copy of the game that holds the file's lock while opening, which comes
// before the first frame. Once the game runs it never waits: a locked file is tried again later.
constexpr int kOpenWaitMs = 5000;

constexpr const char* kKeepGoing = "; progress will not be saved this session. ";
constexpr const char* kCannotUse = "the save file cannot be used";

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

}  // namespace

std::unique_ptr<Store> Store::inMemory() noexcept {
    return std::unique_ptr<Store>(new (std::nothrow) Store());
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, std::ostream& log) noexcept {
    std::unique_ptr<Store> store(new (std::nothrow) Store());
    if (!store) return store;
    store->log_ = &log;
    try {
        store->file_ = file;
        Outcome usable = makeFolders(file.parent_path());
        if (usable) usable = prepareFile(file);
        if (!usable) {
            store->keepNothing(kCannotUse);
            store->say(
                "cannot open the store " + quoted(file) + " (" + usable.why() + ")" + kKeepGoing +
                "Check that it names a file in a folder you can write, or choose another with --data-dir.");
            return store;
        }
        Attempt attempt = store->attach();
        if (attempt.verdict == Verdict::damaged) {
            store->detach();
            std::string error;
            fs::path aside = moveAside(file, error);
            if (aside.empty()) {
                store->keepNothing(kCannotUse);
                store->say("the store " + quoted(file) + " is damaged (" + attempt.reason +
                           ") and could not be moved aside (" + error + ")" + kKeepGoing +
                           "Move the file away to start afresh.");
                return store;
            }
            store->say("the store " + quoted(file) + " was damaged (" + attempt.reason +
                       "); it was moved to " + quoted(aside) +
                       " and the game starts afresh. Keep that copy only if you want to recover it.");
            usable = prepareFile(file);
            attempt = usable ? store->attach() : Attempt{Verdict::failed, usable.why()};
        }
        if (attempt.verdict == Verdict::other_version) {
            store->keepNothing("the save file is from a newer version of the game");
            store->say("the store " + quoted(file) + " was written by " + attempt.reason +
                       "; it is left as it is" + kKeepGoing +
                       "Play that version, or choose another folder with --data-dir.");
        } else if (attempt.verdict != Verdict::ok) {
            store->values_.clear();
            store->keepNothing(kCannotUse);
            store->say(
                "cannot open the store " + quoted(file) + " (" + attempt.reason + ")" + kKeepGoing +
                "Check that the file and its folder can be written, or choose another with --data-dir.");
        }
    } catch (...) {
        store->values_.clear();
        store->keepNothing(kCannotUse);
        try {
            store->say("cannot open the store " + quoted(file) + kKeepGoing +
                       "Check that the file and its folder can be written.");
        } catch (...) {
        }
    }
    return store;
}

Store::Attempt Store::attach() {
    values_.clear();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {Verdict::failed, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
    // Another copy of the game may hold the lock while it saves, slowly on a busy disk; wait for it rather
    // than fail.
    sqlite3_busy_timeout(db_, kOpenWaitMs);

    auto fault = [this](int code) {
        return Attempt{isDamage(code) ? Verdict::damaged : Verdict::failed, sqlite3_errmsg(db_)};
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
    if (verdict != "ok\n") return {Verdict::damaged, firstFinding(verdict)};

    // A version this one does not know may have laid the file out otherwise: nothing is changed in it, not
    // even its journal's mode.
    int version = 0;
    rc = readVersion(db_, version);
    if (rc != SQLITE_OK) return fault(rc);
    if (version < 0 || version > kStoreVersion) {
        readWhatCan();
        return {Verdict::other_version, (version > 0 ? "a newer version of the game"
                                                     : "a version of the game this one does not know") +
                                            std::string(" (store version ") + std::to_string(version) +
                                            "; this one knows up to " + std::to_string(kStoreVersion) + ")"};
    }

    // A rollback journal synced in full keeps a flushed value even when the process is killed at once.
    for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        rc = runSql(db_, sql);
        if (rc != SQLITE_OK) return fault(rc);
    }
    // What this version would never have written belongs to something else: it is not doubled with a table
    // of the game's own beside it.
    Layout layout = Layout::empty;
    rc = readLayout(db_, layout);
    if (rc != SQLITE_OK) return fault(rc);
    if (layout == Layout::foreign_objects || layout == Layout::foreign_columns)
        return {Verdict::damaged, describe(layout)};
    stamped_ = version == kStoreVersion;
    if (!stamped_) {
        // A file that cannot be written now is upgraded by the first save that can.
        rc = upgrade(db_);
        stamped_ = rc == SQLITE_OK;
        if (rc != SQLITE_OK && (layout == Layout::empty || isDamage(rc))) return fault(rc);
    }

    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM ints", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fault(rc);
    Attempt result{Verdict::ok, {}};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
            result = {Verdict::damaged, "a row does not hold a name and a whole number"};
            break;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        values_[std::move(key)] = Entry{clampToInt(sqlite3_column_int64(st, 1)), false};
    }
    if (result.verdict == Verdict::ok && rc != SQLITE_DONE) result = fault(rc);
    sqlite3_finalize(st);
    if (result.verdict != Verdict::ok) return result;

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
    // A frame must never wait for a lock: a locked file is "try again later".
    sqlite3_busy_timeout(db_, 0);
    return result;
}

// Of a file laid out by another version: the rows that still read as a name and a whole number, so the
// player's counts show even though nothing is kept.
void Store::readWhatCan() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM ints", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER)
                continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            values_[std::move(key)] = Entry{clampToInt(sqlite3_column_int64(st, 1)), false};
        }
    }
    sqlite3_finalize(st);
}

void Store::detach() noexcept {
    for (sqlite3_stmt** st : {&begin_, &upsert_, &raise_, &select_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// The store goes on in memory, and everything changed stays pending for good.
void Store::keepNothing(const std::string& why) noexcept {
    detach();
    try {
        trouble_ = why;
    } catch (...) {
    }
}

Store::~Store() {
    detach();
}

}  // namespace eh
