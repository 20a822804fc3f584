// Persistent key-value store: every value lives in an in-memory map that serves all reads; the
// SQLite file (one table key -> (type, value)) receives the changed keys at each flush.
//
// Durability choices:
// - journal_mode=WAL, synchronous=NORMAL: a commit is a write() of the changed pages to the WAL
//   with no fsync, so once flush() returns the data is in the OS and survives a killed process.
//   Power loss may roll back the last commits, but checksummed WAL frames and the fsyncs around
//   each checkpoint mean the file itself is never corrupted.
// - locking_mode=EXCLUSIVE: the store is ours alone while open, so the WAL index lives in heap
//   memory and commits take no shared-memory or file locks.
// - The connection is opened without SQLite's mutexes: the store is used from the main thread only.
// - Automatic checkpoints are off: a checkpoint fsyncs twice, far too slow for a flush on the
//   main thread. We checkpoint at open and close, and during a flush only once the WAL grows large.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/runtime/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Stored type codes in the `type` column.
enum TypeCode : int { kBool = 0, kInt = 1, kFloat = 2 };

using Value = std::variant<bool, int, float>;

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// Frames the WAL may hold before a flush checkpoints it (about 4 MB at the 1 KB page size):
// far above what the first-run seeding writes, so that seeding never pays for a checkpoint.
constexpr int kCheckpointFrames = 4000;

// Page size of new files. A flush of one key appends one page to the WAL; small pages make that
// write cheap (measured: 1 KB pages seed about a third faster than the 4 KB default).
constexpr const char* kPageSizePragma = "PRAGMA page_size=1024";

// Why an attempt to open the file failed.
enum class OpenFailure { None, Damaged, Busy, Other };

OpenFailure classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
            return OpenFailure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
            return OpenFailure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenFailure::Busy;
        default:
            return OpenFailure::Other;
    }
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A value as text, as dump() and the flush observer show it.
std::string valueText(const Value& v) {
    char buf[32];
    if (auto b = std::get_if<bool>(&v))
        std::snprintf(buf, sizeof buf, "%s", *b ? "true" : "false");
    else if (auto i = std::get_if<int>(&v))
        std::snprintf(buf, sizeof buf, "%d", *i);
    else  // nine significant digits read back to the same float
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(v)));
    return buf;
}

}  // namespace

struct KeyValueStore::Impl {
    // Hashed: a lookup is on every write; only dump() needs the keys in order.
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string>
        dirty;  // keys changed since the last flush (present = upsert, absent = delete)
    size_t pending = 0;
    std::string path;
    bool open = false;
    bool flushFailing = false;  // log a failing flush once, not on every write
    FlushObserver observer;

    // Tells the observer about the keys a flush has just made durable, in key order.
    void reportFlushed(const std::unordered_set<std::string>& keys) {
        if (!observer) return;
        std::vector<std::string> sorted(keys.begin(), keys.end());
        std::sort(sorted.begin(), sorted.end());
        for (const auto& key : sorted) {
            const Value* v = find(key);
            observer(key, v ? valueText(*v) : std::string());
        }
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    int walFrames = 0;

    ~Impl() { closeDb(); }

    // Error text of the last failed call.
    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    int prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }

    // Runs a statement that returns no rows (or whose rows we do not need) and resets it.
    int run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Closes the connection. `fold` checkpoints the WAL into the file first; a file that failed
    // its checks is left exactly as it was found instead.
    void closeDb(bool fold = true) {
        for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) {
            if (fold)
                exec("PRAGMA wal_checkpoint(TRUNCATE)");
            else
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close_v2(db);
            db = nullptr;
        }
        walFrames = 0;
    }

    static int onWalCommit(void* self, sqlite3*, const char*, int frames) {
        static_cast<Impl*>(self)->walFrames = frames;
        return SQLITE_OK;
    }

    // Opens the file at `path`, checks it is a store and loads every value. On failure the
    // connection is closed and `why` says what went wrong.
    OpenFailure openFile(std::string* why) {
        // Memory statistics cost a global mutex on every allocation; the store has no use for them.
        // (Only effective before SQLite's first use in the process; harmless otherwise.)
        static const bool statsOff = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
        (void)statsOff;
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        auto fail = [&](int code, std::string text) {
            *why = std::move(text);
            closeDb(false);
            OpenFailure f = classify(code);
            return f == OpenFailure::None ? OpenFailure::Damaged : f;
        };
        if (rc != SQLITE_OK) {
            // The path exists but cannot be opened as a file (a folder, no permission): set it aside.
            std::error_code ec;
            if (rc == SQLITE_CANTOPEN && !fs::exists(path, ec)) return fail(SQLITE_IOERR, lastError());
            return fail(rc, lastError());
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 200);
        // Exclusive locking before WAL keeps the WAL index in heap memory (no -shm file).
        if ((rc = exec(kPageSizePragma)) != SQLITE_OK) return fail(rc, lastError());
        if ((rc = exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(rc, lastError());

        // Only read until we know the file is a sound store: a file we set aside stays as it was.
        if (!pragmaIs("PRAGMA quick_check", "ok")) {
            rc = sqlite3_errcode(db);
            return fail(rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc,
                        "integrity check failed: " + lastError());
        }
        int schema = checkSchema(&rc);
        if (rc != SQLITE_OK) return fail(rc, lastError());
        if (schema < 0) return fail(SQLITE_FORMAT, "not a store (unexpected tables or columns)");

        if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, lastError());
        if (!pragmaIs("PRAGMA journal_mode", "wal"))
            return fail(SQLITE_IOERR, "cannot switch to WAL: " + lastError());
        if ((rc = exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                       "PRAGMA journal_size_limit=4194304")) != SQLITE_OK)
            return fail(rc, lastError());
        if (schema == 0 && (rc = exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                      "value) WITHOUT ROWID")) != SQLITE_OK)
            return fail(rc, lastError());
        if ((rc = loadValues()) != SQLITE_OK) return fail(rc, lastError());
        if ((rc = exec("PRAGMA wal_checkpoint(TRUNCATE)")) != SQLITE_OK) return fail(rc, lastError());

        if ((rc = prepare("BEGIN", &begin)) != SQLITE_OK || (rc = prepare("COMMIT", &commit)) != SQLITE_OK ||
            (rc = prepare("ROLLBACK", &rollback)) != SQLITE_OK ||
            (rc = prepare("INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", &upsert)) !=
                SQLITE_OK ||
            (rc = prepare("DELETE FROM kv WHERE key = ?1", &erase)) != SQLITE_OK ||
            (rc = prepare("DELETE FROM kv", &eraseAll)) != SQLITE_OK)
            return fail(rc, lastError());
        sqlite3_wal_hook(db, &Impl::onWalCommit, this);
        return OpenFailure::None;
    }

    // True when the single-value pragma answers `expected`.
    bool pragmaIs(const char* sql, const char* expected) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = false;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            ok = text && std::string(text) == expected;
        }
        sqlite3_finalize(stmt);
        return ok;
    }

    // 1 = our table is there, 0 = an empty database (create it), -1 = some other database.
    int checkSchema(int* rc) {
        sqlite3_stmt* stmt = nullptr;
        *rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", -1,
                                 &stmt, nullptr);
        if (*rc != SQLITE_OK) return -1;
        std::vector<std::string> names;
        int step;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE) {
            *rc = step;
            return -1;
        }
        if (names.empty()) return 0;
        if (names.size() != 1 || names[0] != "kv") return -1;

        *rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt,
                                 nullptr);
        if (*rc != SQLITE_OK) return -1;
        std::vector<std::string> columns;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE) {
            *rc = step;
            return -1;
        }
        return columns == std::vector<std::string>{"key", "type", "value"} ? 1 : -1;
    }

    int loadValues() {
        values.clear();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!keyText) continue;
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            if (auto v = readValue(stmt))
                values.emplace(std::move(key), *v);
            else
                eng::log("KeyValueStore: key \"%s\" holds a value of the wrong type; reading it as missing",
                         key.c_str());
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // The value of one row, or nothing when its type code and stored value do not agree.
    static std::optional<Value> readValue(sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        switch (type) {
            case kBool: {
                if (storage != SQLITE_INTEGER) return std::nullopt;
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (v != 0 && v != 1) return std::nullopt;
                return Value(v != 0);
            }
            case kInt: {
                if (storage != SQLITE_INTEGER) return std::nullopt;
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    return std::nullopt;
                return Value(static_cast<int>(v));
            }
            case kFloat: {
                if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
                return Value(static_cast<float>(sqlite3_column_double(stmt, 2)));
            }
            default:
                return std::nullopt;
        }
    }

    // Renames the file (and its journals) to "<name>.damaged-<timestamp>" so nothing is lost.
    bool setAside(const std::string& why) {
        std::error_code ec;
        std::string aside = path + ".damaged-" + timestamp();
        for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
            aside = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
        fs::rename(path, aside, ec);
        if (ec) {
            eng::log("KeyValueStore: cannot set the damaged store %s aside: %s", path.c_str(),
                     ec.message().c_str());
            return false;
        }
        // Journals go along with it; an empty one holds nothing (our failed open may have made it).
        for (const char* suffix : {"-wal", "-journal"}) {
            std::error_code ignored;
            const std::string journal = path + suffix;
            if (!fs::exists(journal, ignored)) continue;
            if (fs::file_size(journal, ignored) == 0)
                fs::remove(journal, ignored);
            else
                fs::rename(journal, aside + suffix, ignored);
        }
        fs::remove(path + "-shm", ec);
        eng::log(
            "KeyValueStore: store file %s is damaged or unreadable (%s); set aside as %s, starting empty",
            path.c_str(), why.c_str(), aside.c_str());
        return true;
    }

    int bindAndWrite(const std::string& key) {
        auto it = values.find(key);
        if (it == values.end()) {
            sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return run(erase);
        }
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& v = it->second;
        if (auto b = std::get_if<bool>(&v)) {
            sqlite3_bind_int(upsert, 2, kBool);
            sqlite3_bind_int(upsert, 3, *b ? 1 : 0);
        } else if (auto i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert, 2, kInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else {
            sqlite3_bind_int(upsert, 2, kFloat);
            sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<float>(v)));
        }
        return run(upsert);
    }

    // Writes the changed keys in one transaction. Returns an SQLite result code.
    int writeDirty() {
        // One change commits on its own: no BEGIN / COMMIT round trips.
        if (dirty.size() == 1) return bindAndWrite(*dirty.begin());
        int rc = run(begin);
        if (rc != SQLITE_OK) return rc;
        for (const std::string& key : dirty) {
            if ((rc = bindAndWrite(key)) != SQLITE_OK) {
                run(rollback);
                return rc;
            }
        }
        if ((rc = run(commit)) != SQLITE_OK) {
            run(rollback);
            return rc;
        }
        return SQLITE_OK;
    }

    void set(const std::string& key, Value v) {
        auto [it, inserted] = values.try_emplace(key, v);
        if (!inserted) {
            if (sameValue(it->second, v)) return;
            it->second = v;
        }
        dirty.insert(key);
        ++pending;
    }

    const Value* find(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    close();
}

bool KeyValueStore::open(const std::string& path) {
    close();
    Impl& s = *impl_;
    s.path = path;
    s.open = true;

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    OpenFailure f = s.openFile(&why);
    if (f == OpenFailure::Damaged && s.setAside(why)) f = s.openFile(&why);
    if (f == OpenFailure::None) return true;
    s.values.clear();
    if (f == OpenFailure::Busy)
        eng::log("KeyValueStore: store file %s is in use by another process; keeping values in memory only",
                 path.c_str());
    else
        eng::log("KeyValueStore: cannot open store file %s (%s); keeping values in memory only", path.c_str(),
                 why.c_str());
    return false;
}

void KeyValueStore::openInMemory() {
    close();
    impl_->path.clear();
    impl_->open = true;
}

void KeyValueStore::close() {
    Impl& s = *impl_;
    if (!s.open) return;
    flush();
    s.closeDb();
    s.values.clear();
    s.dirty.clear();
    s.pending = 0;
    s.flushFailing = false;
    s.open = false;
}

bool KeyValueStore::isOpen() const {
    return impl_->open;
}
const std::string& KeyValueStore::path() const {
    return impl_->path;
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    const Value* v = impl_->find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return x != 0; }, *v);
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    const Value* v = impl_->find(key);
    if (!v) return fallback;
    if (auto f = std::get_if<float>(v)) {
        // Truncate like a C cast, but keep out-of-range floats defined.
        if (std::isnan(*f)) return fallback;
        if (*f >= 2147483648.f) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    return std::visit([](auto x) { return static_cast<int>(x); }, *v);
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    const Value* v = impl_->find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return static_cast<float>(x); }, *v);
}

void KeyValueStore::setBool(const std::string& key, bool v) {
    impl_->set(key, v);
}
void KeyValueStore::setInt(const std::string& key, int v) {
    impl_->set(key, v);
}
void KeyValueStore::setFloat(const std::string& key, float v) {
    impl_->set(key, v);
}

bool KeyValueStore::contains(const std::string& key) const {
    return impl_->find(key) != nullptr;
}

void KeyValueStore::flush() {
    Impl& s = *impl_;
    if (s.dirty.empty()) {
        s.pending = 0;
        return;
    }
    if (!s.db) {
        // In memory only: nothing to write to.
        std::unordered_set<std::string> flushed;
        flushed.swap(s.dirty);
        s.pending = 0;
        s.reportFlushed(flushed);
        return;
    }
    if (s.writeDirty() != SQLITE_OK) {
        // Keep the changes; the next flush tries again.
        if (!s.flushFailing)
            eng::log("KeyValueStore: flush of %s failed (%s); changes kept in memory", s.path.c_str(),
                     s.lastError().c_str());
        s.flushFailing = true;
        return;
    }
    s.flushFailing = false;
    std::unordered_set<std::string> flushed;
    flushed.swap(s.dirty);
    s.pending = 0;
    if (s.walFrames > kCheckpointFrames) {
        s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        s.walFrames = 0;
    }
    s.reportFlushed(flushed);
}

void KeyValueStore::setFlushObserver(FlushObserver observer) {
    impl_->observer = std::move(observer);
}

void KeyValueStore::remove(const std::string& key) {
    Impl& s = *impl_;
    if (s.values.erase(key) == 0) return;
    s.dirty.insert(key);
    ++s.pending;
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::dump() const {
    std::vector<const std::pair<const std::string, Value>*> sorted;
    sorted.reserve(impl_->values.size());
    for (const auto& entry : impl_->values) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(sorted.size());
    for (const auto* entry : sorted) {
        out.emplace_back(entry->first, valueText(entry->second));
    }
    return out;
}

void KeyValueStore::clearAll() {
    Impl& s = *impl_;
    s.values.clear();
    s.dirty.clear();
    s.pending = 0;
    if (!s.db) return;
    int rc = s.run(s.eraseAll);
    if (rc != SQLITE_OK)
        eng::log("KeyValueStore: clearing %s failed (%s)", s.path.c_str(), s.lastError().c_str());
    s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

size_t KeyValueStore::pendingWrites() const {
    return impl_->pending;
}

}  // namespace eng
