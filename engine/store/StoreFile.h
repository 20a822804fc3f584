// The store's file on disk, below the KeyValueStore: what a row holds, how a file is checked and
// read, who may read or write it, and private copies of it for reading without touching it.
// Internal to engine/store.
#pragma once

#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>

#include "engine/store/StoreValue.h"

namespace eng::storage {

// Stored type codes in the `type` column.
enum TypeCode : int { kBool = 0, kInt = 1, kFloat = 2 };

using Rows = std::map<std::string, Value>;

// The value of a row whose type code is in column `typeCol` and value in `valueCol`, or nothing
// when they do not agree (a damaged or foreign row).
std::optional<Value> readValue(sqlite3_stmt* stmt, int typeCol, int valueCol);

// Why a file could not be used: Damaged (unreadable pages or not a database), Foreign (a sound
// database that is not a store), Busy (another process has it), Denied (no permission), Other
// (I/O errors, a full disk, no memory).
enum class Failure { None, Damaged, Foreign, Busy, Denied, Other };

// Failure kind of an SQLite result on `path` (`sysErrno`: the OS error behind it, if any).
Failure classify(int rc, int sysErrno, const std::string& path);

// Checks that the open connection holds a sound store: quick_check, then the table with our
// columns, types and key. `empty` is set when the file holds no tables at all (a new store).
// On failure `why` says what is wrong.
Failure checkStore(sqlite3* db, bool* empty, std::string* why);

// Every readable row of our table; rows of the wrong type are logged and left out. Stops at the
// first error (returned).
int loadRows(sqlite3* db, Rows* rows);

// Why this process cannot read `path` and the journals beside it ("" when it can).
std::string readBlocker(const std::string& path);
// Why this process cannot write `path`, its journals or its folder ("" when it can).
std::string writeBlocker(const std::string& path);
// True when another process holds SQLite's lock on the file (the game is running on it).
bool lockedByAnotherProcess(const std::string& path);
// True when `path` + "-wal" exists and holds frames.
bool walHasFrames(const std::string& path);

// A private copy of a store file and its WAL in a fresh temporary folder, removed on
// destruction: reading (or repairing) the copy never touches the original.
class Snapshot {
public:
    explicit Snapshot(const std::string& original);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    // "" when the copy could not be made (`error()` says why).
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string folder_, path_, error_;
};

// Reads every value of the store at `path` without writing anything next to it: through a
// snapshot. `why` is set on failure.
Failure readWithoutWriting(const std::string& path, Rows* rows, std::string* why);

}  // namespace eng::storage
