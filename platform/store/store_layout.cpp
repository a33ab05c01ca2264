#include "platform/store/store_layout.h"

#include <sqlite3.h>
#include <strings.h>

#include <string>

namespace eh {
namespace {

constexpr const char* kTable =
    "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

std::string columnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Whether the table's columns are exactly those of kTable.
int readColumns(sqlite3* db, bool& ours) {
    struct Column {
        const char* name;
        const char* type;
        int not_null;
        int key;
    };
    static constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"value", "INTEGER", 1, 0}};
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(ints)", -1, &st, nullptr);
    ours = true;
    std::size_t seen = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const bool known = seen < std::size(kColumns);
        if (known) {
            const Column& c = kColumns[seen];
            // cid, name, type, notnull, dflt_value, pk
            ours = ours && columnText(st, 1) == c.name &&
                   ::strcasecmp(columnText(st, 2).c_str(), c.type) == 0 &&
                   sqlite3_column_int(st, 3) == c.not_null && sqlite3_column_type(st, 4) == SQLITE_NULL &&
                   sqlite3_column_int(st, 5) == c.key;
        }
        ours = ours && known;
        ++seen;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    ours = ours && seen == std::size(kColumns);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

int runSql(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    return rc;
}

int readVersion(sqlite3* db, int& version) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) version = sqlite3_column_int(st, 0);
        rc = rc == SQLITE_ROW ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    return rc;
}

int readLayout(sqlite3* db, Layout& layout) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &st, nullptr);
    bool table = false, others = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string type = columnText(st, 0), name = columnText(st, 1);
        if (type == "table" && name == "ints")
            table = true;
        else if (!(type == "index" && name == "sqlite_autoindex_ints_1"))
            others = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (others) {
        layout = Layout::foreign_objects;
        return SQLITE_OK;
    }
    if (!table) {
        layout = Layout::empty;
        return SQLITE_OK;
    }
    bool ours = false;
    rc = readColumns(db, ours);
    layout = ours ? Layout::ours : Layout::foreign_columns;
    return rc;
}

const char* describe(Layout layout) {
    return layout == Layout::foreign_columns ? "its table has columns the game does not know"
                                             : "it holds tables the game does not know";
}

int stampVersion(sqlite3* db) {
    return runSql(db, ("PRAGMA user_version = " + std::to_string(kStoreVersion)).c_str());
}

int upgrade(sqlite3* db) {
    int rc = runSql(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = runSql(db, kTable);
    if (rc == SQLITE_OK) rc = stampVersion(db);
    if (rc == SQLITE_OK) rc = runSql(db, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) runSql(db, "ROLLBACK");
    return rc;
}

}  // namespace eh
