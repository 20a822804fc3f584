// Store file checks, row reading, access rights and private copies.
#include "engine/store/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace eng::storage {
namespace {

namespace fs = std::filesystem;

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Access for this process's effective user ("" when allowed, else why not).
std::string denied(const std::string& p, int mode) {
    // AT_EACCESS tests the effective user, the one that opening a file is judged by; plain
    // access() would test the real user.
    if (::faccessat(AT_FDCWD, p.c_str(), mode, AT_EACCESS) == 0) return {};
    // Saved at once, since the calls that build the message may change errno.
    const int err = errno;
    if (err == EROFS) return "on a read-only file system";
    std::string why = std::strerror(err);
    struct stat st {};
    // The owner is named only when it is another user, the usual reason a permission is missing.
    if (::stat(p.c_str(), &st) == 0 && st.st_uid != ::geteuid())
        why += ", owned by user " + std::to_string(st.st_uid);
    return why;
}

// A bare "store.sqlite" has no parent, and an empty path could not be checked, so "." stands for
// the current folder; "/data/store.sqlite" gives "/data".
std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

// Turns one row's type number and value into a Value, or nothing when they disagree. Storage types
// are checked before the value is fetched because SQLite converts silently: the text "abc" fetched
// as an integer would read as 0.
std::optional<Value> readValue(sqlite3_stmt* stmt, int typeCol, int valueCol) {
    if (sqlite3_column_type(stmt, typeCol) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 type = sqlite3_column_int64(stmt, typeCol);
    const int storage = sqlite3_column_type(stmt, valueCol);
    switch (type) {
        case kBool: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, valueCol);
            // Only 0 and 1 are booleans; a 2 is rejected, not taken as true.
            if (v != 0 && v != 1) return std::nullopt;
            return Value(v != 0);
        }
        case kInt: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, valueCol);
            // SQLite integers have 64 bits, so 2147483648 is possible in the file and would not
            // survive the cast below.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return Value(static_cast<int>(v));
        }
        case kFloat: {
            // An integer is accepted for a float: a stored 2 reads as 2.0.
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return Value(static_cast<float>(sqlite3_column_double(stmt, valueCol)));
        }
        default:
            return std::nullopt;
    }
}

// `sysErrno` matters only for SQLITE_CANTOPEN, where SQLite's code alone does not tell a refused
// permission from other causes.
Failure classify(int rc, int sysErrno, const std::string& path) {
    // The low byte is the primary code, so extended codes land in the same case:
    // SQLITE_CANTOPEN_ISDIR is 526, and 526 & 0xff is 14, SQLITE_CANTOPEN.
    switch (rc & 0xff) {
        case SQLITE_OK:
            return Failure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Failure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Failure::Denied;
        case SQLITE_CANTOPEN: {
            std::error_code ec;
            if (fs::is_directory(path, ec)) return Failure::Damaged;  // a folder where the file should be
            if (sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS) return Failure::Denied;
            return Failure::Other;
        }
        default:
            return Failure::Other;
    }
}

// Checks from the outside in: the file's integrity, then the names in its schema, then the columns
// of kv. `why` is filled on failure only. With None, look at `empty` before loading rows: an empty
// database passes but has no kv table to read.
Failure checkStore(sqlite3* db, bool* empty, std::string* why) {
    *empty = false;
    // Must run before the statement is finalized or another call is made on `db`, as it reads the
    // connection's latest error.
    auto failed = [&](int rc) {
        *why = sqlite3_errmsg(db);
        // Our statements are fixed: a plain error ("unsupported file format", an unknown
        // collation in the schema) comes from what the file holds.
        if ((rc & 0xff) == SQLITE_ERROR) return Failure::Damaged;
        const char* file = sqlite3_db_filename(db, "main");
        const Failure f = classify(rc, sqlite3_system_errno(db), file ? file : "");
        // None would tell the caller the store is sound, so a code that classify() does not see as
        // an error still becomes a failure.
        return f == Failure::None ? Failure::Other : f;
    };
    // Only read until we know the file is a sound store: a file set aside stays as it was found.
    sqlite3_stmt* stmt = nullptr;
    // quick_check leaves out the comparison of indexes with their tables that integrity_check
    // makes, and so takes less time on opening.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::string verdict;
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        // Taken before finalize resets it: the real cause, not "not an error".
        const Failure f = failed(rc);
        sqlite3_finalize(stmt);
        return f;
    }
    const auto answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    verdict = answer ? answer : "";
    sqlite3_finalize(stmt);
    if (verdict != "ok") {
        // The check lists every problem, one a line: the first names the damage well enough.
        std::vector<std::string> problems;
        for (size_t at = 0; at < verdict.size();) {
            // find() gives npos on the last line; the min turns that into the end of the text, and
            // `at` then steps past it and ends the loop.
            const size_t nl = std::min(verdict.find('\n', at), verdict.size());
            std::string line = verdict.substr(at, nl - at);
            // Lines starting with "***" are headings, not problems. A heading followed by A, B and
            // C is reported as "A and 2 more problems".
            if (!line.empty() && line.rfind("***", 0) != 0) problems.push_back(std::move(line));
            at = nl + 1;
        }
        *why = "integrity check failed: " + (problems.empty() ? verdict : problems.front());
        if (problems.size() > 1) *why += " and " + std::to_string(problems.size() - 1) + " more problems";
        return Failure::Damaged;
    }

    // Indexes, views and triggers have rows in sqlite_schema as well, so any of them beside kv
    // makes the file Foreign. SQLite's own sqlite_ entries are left out.
    rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::vector<std::string> names;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        names.emplace_back(text ? text : "");
    }
    // The loop also ends on an error; without this test a half-read list could pass for an empty
    // or complete one.
    if (rc != SQLITE_DONE) {
        const Failure f = failed(rc);
        sqlite3_finalize(stmt);
        return f;
    }
    sqlite3_finalize(stmt);
    if (names.empty()) {
        *empty = true;
        return Failure::None;
    }
    if (names != std::vector<std::string>{"kv"}) {
        *why = "not a store: unexpected tables";
        return Failure::Foreign;
    }

    // Names, declared types and the key: a table without its key keeps many rows of one key, a
    // typed value column changes every value it stores.
    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::string found;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (!found.empty()) found += ", ";
        found += name ? name : "";
        // Declared types keep the case they were written in, so TEXT and text must compare equal.
        if (type && *type) found += std::string(" ") + lower(type);
        if (sqlite3_column_int(stmt, 2) > 0) found += " key";
    }
    if (rc != SQLITE_DONE) {
        const Failure f = failed(rc);
        sqlite3_finalize(stmt);
        return f;
    }
    sqlite3_finalize(stmt);
    // The columns are joined into one text in table order, so a missing, extra, reordered or
    // retyped column all show up in this single comparison, and the same text explains the
    // refusal.
    if (found != "key text key, type integer, value") {
        *why = "not a store: table kv has (" + found + ")";
        return Failure::Foreign;
    }
    return Failure::None;
}

// Adds to `rows` without replacing keys already there. On an error the rows read before it remain
// in the map, so the return code must be checked before they are taken as complete.
int loadRows(sqlite3* db, Rows* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) continue;
        // The byte count keeps a key whole even if it contains a zero byte. It is asked for after
        // the text, so it is the length of the UTF-8 form.
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto v = readValue(stmt, 1, 2))
            rows->emplace(std::move(key), *v);
        else
            eng::log("KeyValueStore: key \"%s\" holds a value of the wrong type; reading it as missing",
                     key.c_str());
    }
    sqlite3_finalize(stmt);
    // A finished loop ends with SQLITE_DONE, which callers would otherwise take for an error.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The WAL counts as much as the file, since the latest commits may exist only there. Missing files
// are skipped: an empty answer means nothing present is unreadable, not that the store exists.
std::string readBlocker(const std::string& path) {
    for (const std::string& p : {path, path + "-wal"}) {
        if (!exists(p)) continue;
        const std::string why = denied(p, R_OK);
        if (!why.empty()) return p + " cannot be read (" + why + ")";
    }
    return {};
}

std::string writeBlocker(const std::string& path) {
    // The WAL index lives in heap memory (exclusive locking): no -shm is needed. A WAL that is
    // not there yet is made in the folder.
    for (const std::string& p : {path, path + "-wal", path + "-journal"}) {
        if (!exists(p)) continue;
        const std::string why = denied(p, W_OK);
        if (!why.empty()) return p + " is not writable (" + why + ")";
    }
    // With both files present nothing has to be created, so the folder's rights do not matter.
    if (exists(path) && exists(path + "-wal")) return {};
    const std::string folder = folderOf(path);
    // Making a file in a folder takes both write and search permission on it.
    const std::string why = denied(folder, W_OK | X_OK);
    if (!why.empty()) return "its folder " + folder + " is not writable (" + why + ")";
    return {};
}

// Only asks, and takes no lock. F_GETLK does not report locks of this process, and closing any
// descriptor of a file drops the fcntl locks the process holds on it, so call this before opening
// the store here. False also covers a file that cannot be opened.
bool lockedByAnotherProcess(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // SQLite's locks cover the bytes from 0x40000000 (the pending byte, the reserved byte and
    // the shared range): any lock there means a connection in another process.
    struct flock lock {};
    // A write lock conflicts with shared locks too, so a process that is only reading is noticed
    // as well.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    // One pending byte, one reserved byte and 510 shared bytes make 512.
    lock.l_len = 512;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool walHasFrames(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    // The header is 32 bytes, so a WAL of 0 or 32 bytes holds no commits and need not be copied.
    return !ec && size > 32;  // past the WAL header
}

// Success shows in path(): it is set last and stays empty after any failure, with the reason in
// error().
Snapshot::Snapshot(const std::string& original) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = folderOf(original);
    std::string templ = (base / "rougeline-store-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the template is a writable string, and makes
    // a folder only this user can enter.
    if (!::mkdtemp(templ.data())) {
        error_ = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    // Recorded before the copying starts, so the destructor also removes a copy that failed
    // half-way.
    folder_ = templ;
    const std::string copy = folder_ + "/store.sqlite";
    fs::copy_file(original, copy, ec);
    // SQLite finds a WAL by name, so the copy's must be the copied file's name plus "-wal";
    // without it the commits not yet folded back would be missing.
    if (!ec && walHasFrames(original)) fs::copy_file(original + "-wal", copy + "-wal", ec);
    if (ec) {
        error_ = "cannot copy the store: " + ec.message();
        return;
    }
    path_ = copy;
}

Snapshot::~Snapshot() {
    std::error_code ec;
    // Removes the whole folder, including files SQLite made beside the copy. Connections to the
    // copy should be closed by then.
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// Reads the store through a Snapshot, so recovering the WAL writes to the copy and not to the
// original. `rows` is filled only after checkStore() has passed; an empty database returns None
// and adds none.
Failure readWithoutWriting(const std::string& path, Rows* rows, std::string* why) {
    if (lockedByAnotherProcess(path)) {
        *why = "in use by another process";
        return Failure::Busy;
    }
    if (std::string blocker = readBlocker(path); !blocker.empty()) {
        *why = blocker;
        return Failure::Denied;
    }
    Snapshot snapshot(path);
    if (snapshot.path().empty()) {
        *why = snapshot.error();
        return Failure::Other;
    }
    sqlite3* db = nullptr;
    // Opened for writing because SQLite may have to recover the copied WAL. There is no create
    // flag, so a vanished copy is an error and not a new empty store.
    int rc =
        sqlite3_open_v2(snapshot.path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Failure f = Failure::None;
    if (rc != SQLITE_OK) {
        *why = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite can fail without giving a handle when memory runs out, hence the null checks here
        // and above.
        f = classify(rc, db ? sqlite3_system_errno(db) : 0, snapshot.path());
        if (f == Failure::None) f = Failure::Other;
    } else {
        sqlite3_extended_result_codes(db, 1);
        bool empty = false;
        f = checkStore(db, &empty, why);
        if (f == Failure::None && !empty && (rc = loadRows(db, rows)) != SQLITE_OK) {
            *why = sqlite3_errmsg(db);
            f = classify(rc, sqlite3_system_errno(db), snapshot.path());
            if (f == Failure::None) f = Failure::Other;
        }
    }
    // A failed open usually leaves a handle that still has to be closed, and closing null does
    // nothing. This comes before `snapshot` is destroyed and its folder deleted.
    sqlite3_close_v2(db);
    return f;
}

}  // namespace eng::storage
