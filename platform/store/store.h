#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/outcome.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eh {

// The game's few integers that outlive the process. Writes stay in memory until flush().
// One thread at a time; the log stream given to open() must outlive the store. Several stores (other copies
// of the game) may share one file: a raise made with addInt() is applied to the value on disk when it is
// flushed, so none is lost, while a value given to setInt() replaces whatever is there.
class Store {
  public:
    // Opens or creates the store file. A damaged file, or one that is not a database, is moved aside
    // beside it (never deleted; e.g. "store.db.damaged-20261223-021500", not overwriting an earlier one),
    // one line says so on `log`, and an empty store is created in its place. A file of an older version is
    // upgraded. If even that fails (e.g. unwritable folder) the store works in memory only and one line says
    // so. A file that is a symbolic link is never followed: one line says it was not used, and the store
    // works in memory only. A file a newer version wrote is left as it is: the store reads what it can of it
    // and keeps nothing, and one line says so.
    static std::unique_ptr<Store> open(const std::filesystem::path& file, std::ostream& log) noexcept;
    // A store that never touches a disk (tests, benchmarks): every flush reaches its storage.
    static std::unique_ptr<Store> inMemory() noexcept;

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Does not flush: the log may already be gone by then, so callers finish() when they mean to.
    ~Store();

    int getInt(std::string_view key, int fallback) const noexcept;  // pending writes are seen at once
    void setInt(std::string_view key, int value) noexcept;
    // Raises the key (missing counts as 0) by `amount`, stopping at the limits of an int. The flush adds it
    // to the value on disk in the same transaction and then reads that value back.
    void addInt(std::string_view key, int amount) noexcept;
    // True while the key's newest value waits for a flush to reach storage.
    bool pending(std::string_view key) const noexcept;
    // How much of the key's value is a raise that has not reached storage.
    long long unsavedRaise(std::string_view key) const noexcept;

    // Writes every pending change in one transaction, and never waits for another program's lock to do it.
    // Nothing happens (no SQL at all) when nothing changed. A failing write (read-only folder or file, full
    // disk, the file locked) is reported in one line on the log and the game goes on; the changes stay
    // pending and the write is tried again as time passes (advance()), after 1 s, then twice as long each
    // time up to 30 s. While a try waits for its time, flushing again tries at once only if something
    // changed since. A run of failures is reported only once (until a write succeeds again), and a lock that
    // another copy of the game holds for a moment not at all.
    void flush() noexcept;
    // Game time passes: a failed write whose wait has run out is tried again.
    void advance(double seconds) noexcept;
    // Why the pending changes have not reached storage, in a few words for the player ("the disk is
    // full"); empty while saving works.
    const std::string& trouble() const noexcept { return trouble_; }
    // The last try, when the game ends: writes whatever is pending at once. Fails, saying why, when
    // something is still not on storage.
    Outcome finish() noexcept;

  private:
    struct Entry {
        int value;
        bool dirty;             // `value` waits to be written as it is
        long long added = 0;    // else, the raise that waits to be added to the value on disk
        bool unsynced = false;  // written, but the file has not reached lasting storage yet
    };
    enum class Verdict { ok, damaged, other_version, failed };
    struct Attempt {
        Verdict verdict;
        std::string reason;
    };
    // What went wrong with a save: an SQLite code, or kSyncFailed.
    struct Failure {
        int code = 0;
        std::string message;
        explicit operator bool() const { return code != 0; }
    };

    Store() = default;
    Attempt attach();
    void readWhatCan();
    void detach() noexcept;
    void keepNothing(const std::string& why) noexcept;
    Failure save();
    int write();
    int applyRaise(const std::string& key, Entry& entry);
    void saved() noexcept;
    void failed(const Failure& failure);
    void trySave() noexcept;
    bool unsaved() const noexcept { return changed_ || unsynced_; }
    void say(const std::string& line) const noexcept;
    // Stops at the limits of an int.
    static int clampToInt(long long v);

    std::filesystem::path file_;
    std::ostream* log_ = nullptr;
    // Every key the game knows, with its newest value; the dirty ones are not on disk yet.
    std::map<std::string, Entry, std::less<>> values_;
    bool changed_ = false;   // some entry is dirty or has a raise
    bool unsynced_ = false;  // some entry is unsynced
    bool fresh_ = false;     // something changed since the last try
    bool stamped_ = false;   // the file holds this version's number

    // The failed write waiting to be tried again.
    bool retrying_ = false;
    double retry_in_ = 0.0;
    double backoff_ = 1.0;
    int failures_ = 0;  // in a row
    bool reported_ = false;
    std::string trouble_;

    sqlite3* db_ = nullptr;  // null when the store lives in memory only
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* raise_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace eh
