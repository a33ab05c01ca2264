#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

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
    // one line says so on `log`, and an empty store is created in its place. If even that fails
    // (e.g. unwritable folder) the store works in memory only and one line says so. A file that is a
    // symbolic link is never followed: one line says it was not used, and the store works in memory only.
    static std::unique_ptr<Store> open(const std::filesystem::path& file, std::ostream& log) noexcept;
    // A store that never touches a disk (tests, benchmarks).
    static std::unique_ptr<Store> inMemory() noexcept;

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Does not flush: the log may already be gone by then, so callers flush when they mean to.
    ~Store();

    int getInt(std::string_view key, int fallback) const noexcept;  // pending writes are seen at once
    void setInt(std::string_view key, int value) noexcept;
    // Raises the key (missing counts as 0) by `amount`, stopping at the limits of an int. The flush adds it
    // to the value on disk in the same transaction and then reads that value back.
    void addInt(std::string_view key, int amount) noexcept;
    // True while the key's newest value waits for a flush to reach storage.
    bool pending(std::string_view key) const noexcept;
    // Writes every pending change in one transaction. Nothing happens (no SQL at all) when nothing changed.
    // A failing write (read-only folder or file, full disk) is reported in one line on the log and the game
    // goes on; the pending changes are kept so a later flush may succeed, but a run of failures is reported
    // only once (until a flush succeeds again), because callers may flush every frame.
    void flush() noexcept;

  private:
    struct Entry {
        int value;
        bool dirty;             // `value` waits to be written as it is
        long long added = 0;    // else, the raise that waits to be added to the value on disk
        bool uncopied = false;  // on disk, but its copy beyond the process failed (the browser's storage)
    };
    enum class Outcome { ok, damaged, failed };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    Store() = default;
    Attempt attach();
    void detach() noexcept;
    void write();
    int applyRaise(const std::string& key, Entry& entry);
    void say(const std::string& line) const noexcept;

    std::filesystem::path file_;
    std::ostream* log_ = nullptr;
    // Every key the game knows, with its newest value; the dirty ones are not on disk yet.
    std::map<std::string, Entry, std::less<>> values_;
    bool changed_ = false;
    bool failing_ = false;

    sqlite3* db_ = nullptr;  // null when the store lives in memory only
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* raise_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace eh
