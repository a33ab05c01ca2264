// The store's values, and their saves: tried at once, tried again later while they fail.
#include "platform/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include "platform/core/program_name.h"
#include "platform/store/store_file.h"
#include "platform/store/store_file_sync.h"
#include "platform/store/store_layout.h"

namespace eh {
namespace {

// The waits between tries of a failed save, in game seconds.
constexpr double kFirstBackoff = 1.0;
constexpr double kLongestBackoff = 30.0;
// A save that failed after its commit, when the file was copied to lasting storage.
constexpr int kSyncFailed = -1;

bool isLock(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isUnwritable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_AUTH;
}

// What the player is told of a failed save, after "could not be saved: ".
std::string troubleOf(const std::string& message, int rc) {
    if (rc == kSyncFailed) return message;
    if ((rc & 0xff) == SQLITE_FULL) return "the disk is full";
    if (isLock(rc)) return "another program is using the save file";
    if (isUnwritable(rc)) return "the save file or its folder cannot be written";
    return "the save file could not be written";
}

// What the log's line advises, after the reason.
const char* adviceFor(int rc) {
    if (rc == kSyncFailed) return "";
    if ((rc & 0xff) == SQLITE_FULL) return " Free some space on the disk.";
    if (isLock(rc)) return " Close whatever else has the file open.";
    if (isUnwritable(rc)) return " Check that the file and its folder can be written.";
    return " Check that the disk has free space and that the file and its folder can be written.";
}

// Steps a cached statement to its end and makes it ready to run again.
int runCached(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

int Store::clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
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
            it->second = Entry{value, true, 0, it->second.unsynced};
        }
        changed_ = true;
        fresh_ = true;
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
        fresh_ = true;
    } catch (...) {
        // Out of memory: this one raise is lost, the game goes on.
    }
}

bool Store::pending(std::string_view key) const noexcept {
    auto it = values_.find(key);
    return it != values_.end() && (it->second.dirty || it->second.added != 0 || it->second.unsynced);
}

long long Store::unsavedRaise(std::string_view key) const noexcept {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second.added;
}

void Store::flush() noexcept {
    if (!unsaved()) return;
    if (!db_) {
        // A store that cannot save keeps its changes pending; one that lives in memory has saved them.
        if (!trouble_.empty()) return;
        for (auto& entry : values_) entry.second = Entry{entry.second.value, false};
        changed_ = false;
        return;
    }
    if (retrying_ && !fresh_) return;
    trySave();
}

void Store::advance(double seconds) noexcept {
    if (!retrying_) return;
    retry_in_ -= seconds;
    if (retry_in_ <= 0.0) trySave();
}

void Store::trySave() noexcept {
    try {
        Failure failure = save();
        if (failure)
            failed(failure);
        else
            saved();
    } catch (...) {
        // Only building a message can throw; the changes stay pending either way.
    }
}

Outcome Store::finish() noexcept {
    try {
        if (!unsaved()) return Outcome::ok();
        if (db_) {
            // Nothing will try again: what fails is said by the caller, without the promise of another try.
            if (Failure failure = save()) {
                trouble_ = troubleOf(failure.message, failure.code);
                return Outcome::failed(trouble_ + " (" + quoted(file_) + ": " + failure.message + ")");
            }
            saved();
            return Outcome::ok();
        }
        flush();
        return unsaved() ? Outcome::failed(trouble_ + " (" + quoted(file_) + ")") : Outcome::ok();
    } catch (...) {
        return Outcome::failed({});  // out of memory, at the very end
    }
}

// Writes what changed, then sees the file to lasting storage.
Store::Failure Store::save() {
    fresh_ = false;
    if (changed_) {
        int rc = write();
        if (rc != SQLITE_OK) {
            std::string message = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_)) runCached(rollback_);
            return {rc, message};
        }
        for (auto& entry : values_) {
            Entry& e = entry.second;
            e = Entry{e.value, false, 0, e.unsynced || e.dirty || e.added != 0};
        }
        changed_ = false;
        unsynced_ = true;
    }
    Outcome synced = storeFileWritten();
    if (!synced) return {kSyncFailed, synced.why()};
    for (auto& entry : values_) entry.second.unsynced = false;
    unsynced_ = false;
    return {};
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

int Store::write() {
    int rc = runCached(begin_);
    if (rc == SQLITE_OK && !stamped_) rc = stampVersion(db_);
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
    if (rc == SQLITE_OK) stamped_ = true;
    return rc;
}

void Store::saved() noexcept {
    retrying_ = false;
    backoff_ = kFirstBackoff;
    failures_ = 0;
    reported_ = false;
    trouble_.clear();
}

void Store::failed(const Failure& failure) {
    retrying_ = true;
    retry_in_ = backoff_;
    backoff_ = std::min(backoff_ * 2.0, kLongestBackoff);
    // Another copy of the game holds the lock for the moment of its own save: no news unless it stays.
    ++failures_;
    if (isLock(failure.code) && failures_ == 1) return;
    trouble_ = troubleOf(failure.message, failure.code);
    if (reported_) return;
    reported_ = true;
    const std::string what = isLock(failure.code) ? ": another program holds its lock (" : " (";
    say("could not save progress to " + quoted(file_) + what + failure.message +
        "); the game goes on and will try again." + adviceFor(failure.code));
}

}  // namespace eh
