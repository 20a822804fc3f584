// Salvage of a damaged store: the table is read whole while that works, then page by page. To
// read page p as a table the copy's schema row names p as the table's root (SQLite's own reader
// then checks every cell), which is why only a private copy is ever opened.
#include "engine/store/Salvage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace eng::storage {
namespace {

namespace fs = std::filesystem;

// Pages beyond this are not tried: far more than any store holds.
constexpr sqlite3_int64 kMaxPages = 1 << 20;

constexpr const char* kTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

sqlite3* openCopy(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Heap memory for the WAL index: no shared-memory file beside the copy.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    return db;
}

sqlite3_int64 intPragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_int64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

// Adds every row the table yields before it fails; rows already found keep their value.
void readTable(sqlite3* db, Rows* rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        const auto key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (auto v = readValue(stmt, 1, 2))
            rows->emplace(std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))), *v);
    }
    sqlite3_finalize(stmt);
}

// Points the copy's table at root page `page`; seen by the next connection.
bool setRoot(sqlite3* db, sqlite3_int64 page) {
    if (sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, "UPDATE sqlite_schema SET rootpage = ?1 WHERE name = 'kv'", -1, &stmt,
                                 nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int64(stmt, 1, page);
        ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(stmt);
    if (!ok) {
        // No schema row to move (the schema itself was lost): make one.
        ok = sqlite3_prepare_v2(db,
                                "INSERT INTO sqlite_schema(type, name, tbl_name, rootpage, sql) "
                                "VALUES('table', 'kv', 'kv', ?1, ?2)",
                                -1, &stmt, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int64(stmt, 1, page);
            sqlite3_bind_text(stmt, 2, kTableSql, -1, SQLITE_STATIC);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        }
        sqlite3_finalize(stmt);
    }
    return ok;
}

}  // namespace

void salvageRows(const std::string& path, Rows* rows) {
    Snapshot snapshot(path);
    if (snapshot.path().empty()) return;
    sqlite3* db = openCopy(snapshot.path());
    if (!db) return;
    readTable(db, rows);

    // Every page the copy may hold: what the header says, and what the file's length says.
    const sqlite3_int64 pageSize = intPragma(db, "PRAGMA page_size");
    std::error_code ec;
    const auto bytes = fs::file_size(snapshot.path(), ec);
    sqlite3_int64 pages = intPragma(db, "PRAGMA page_count");
    if (pageSize > 0 && !ec)
        pages = std::max<sqlite3_int64>(pages, static_cast<sqlite3_int64>(bytes) / pageSize);
    pages = std::min(pages, kMaxPages);

    // Page 1 holds the schema; the table's pages follow.
    for (sqlite3_int64 page = 2; page <= pages && db; ++page) {
        if (!setRoot(db, page)) break;
        sqlite3_close_v2(db);
        db = openCopy(snapshot.path());
        if (db) readTable(db, rows);
    }
    sqlite3_close_v2(db);
}

}  // namespace eng::storage
