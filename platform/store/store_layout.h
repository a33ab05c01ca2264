// What a store file holds besides its values: the version of its layout, whether its tables are the store's
// own, and the upgrade of a file an older version wrote.
#pragma once

struct sqlite3;

namespace eh {

// The layout this version writes: the one table ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL), and
// this number in the file's user_version. Version 0 is a file from before the version was written: the same
// table, or none at all in a file just made.
inline constexpr int kStoreVersion = 1;

enum class Layout {
    empty,            // no tables yet
    ours,             // the store's table and nothing else
    foreign_objects,  // tables, views or triggers the store never makes
    foreign_columns,  // a table of the store's name with other columns
};

// Steps a statement to its end: SQLITE_OK, or the code of what failed.
int runSql(sqlite3* db, const char* sql);
int readVersion(sqlite3* db, int& version);
int readLayout(sqlite3* db, Layout& layout);
// Why a foreign layout (either of the last two) is not the store's, for a message.
const char* describe(Layout layout);
// Brings a file of an older version to this one in one transaction: makes the table if it has none and
// writes the version.
int upgrade(sqlite3* db);
// Writes the version in the transaction that is open.
int stampVersion(sqlite3* db);

}  // namespace eh
