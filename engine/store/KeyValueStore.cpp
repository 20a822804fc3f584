// Persistent key-value store: every value lives in an in-memory map that serves all reads; the
// SQLite file (one table key -> (type, value)) receives the changed keys at each commit: at each
// flush, or once at the end of a batch for every flush made within it (one frame of play).
//
// Durability choices:
// - journal_mode=WAL, synchronous=NORMAL: a commit is a write() of the changed pages to the WAL
//   with no fsync, so once a commit returns the data is in the OS and survives a killed process.
//   Power loss may roll back the last commits, but checksummed WAL frames and the fsyncs around
//   each checkpoint mean the file itself is never corrupted.
// - locking_mode=EXCLUSIVE: the store is ours alone while open, so the WAL index lives in heap
//   memory and commits take no shared-memory or file locks.
// - The connection is opened without SQLite's mutexes: the store is used from the main thread only.
// - Automatic checkpoints are off: a checkpoint fsyncs twice, too slow for every commit on the
//   main thread. We checkpoint at open and close, after bursts (checkpoint()), and after a commit
//   once the WAL passes a small bound, so the WAL never needs much more disk than the store.
// - A batch's flushes are one transaction: a killed process keeps all of them or none, and the
//   first-run seeding (about 1,700 flushes) writes each page once instead of once per key.
// - secure_delete: freed pages hold zeros, so a salvage of a damaged file never revives a
//   deleted row.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/store/Salvage.h"
#include "engine/store/StoreFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using storage::Failure;
using storage::sameValue;
using storage::Value;
using storage::valueText;

// Frames the WAL may hold before a commit folds it back (about 256 KB at the 1 KB page size);
// once folded, the next commit starts the WAL again and cuts its file to 128 KB. The first-run
// seeding is one commit of a few hundred frames, folded in the frame after it (its checkpoint()),
// so a first run needs the store's size twice over at most.
constexpr int kCheckpointFrames = 256;

// Page size of new files. A flush of one key appends one page to the WAL; small pages make that
// write cheap (measured: 1 KB pages seed about a third faster than the 4 KB default).
constexpr const char* kPageSizePragma = "PRAGMA page_size=1024";

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

struct KeyValueStore::Impl {
    // Hashed: a lookup is on every write; only dump() needs the keys in order.
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string>
        dirty;  // keys changed since the last flush (present = upsert, absent = delete)
    size_t pending = 0;
    // Flushed but not yet committed, with the value each flush saw (none = delete). Kept in key
    // order: the commit writes and reports the keys in that order.
    using Staged = std::map<std::string, std::optional<Value>>;
    Staged staged;
    int batchDepth = 0;
    bool commitWanted = false;  // a flush since the last commit
    bool foldWanted = false;    // checkpoint() asked inside a batch: fold after its commit
    // A fold owed by a batch's commit, made at the end of the next batch: its fsyncs then cost
    // the frame after a burst of writes, not the frame that made it. TRUNCATE or PASSIVE.
    bool foldDue = false;
    int foldMode = SQLITE_CHECKPOINT_PASSIVE;
    std::string path;
    bool open = false;
    bool readOnly = false;
    bool flushFailing = false;       // log a failing flush once, not on every write
    bool checkpointFailing = false;  // the same for folding the WAL back
    FlushObserver observer;

    // Tells the observer about the keys a commit has just made durable, in key order.
    void reportCommitted(const Staged& keys, bool onDisk) {
        if (!observer) return;
        for (const auto& [key, value] : keys)
            observer(key, value ? valueText(*value) : std::string(), onDisk);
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

    // Opens the file read-write (`create`: a new one if missing), checks it is a store and
    // loads every value. On failure the connection is closed and `why` says what went wrong.
    Failure openFile(bool create, std::string* why) {
        // Memory statistics cost a global mutex on every allocation; the store has no use for them.
        // (Only effective before SQLite's first use in the process; harmless otherwise.)
        static const bool statsOff = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
        (void)statsOff;
        values.clear();
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        auto fail = [&](int code, std::string text) {
            const Failure f = storage::classify(code, db ? sqlite3_system_errno(db) : 0, path);
            *why = std::move(text);
            closeDb(false);
            values.clear();
            return f == Failure::None ? Failure::Other : f;
        };
        if (rc != SQLITE_OK) return fail(rc, lastError());
        // SQLite falls back to reading a file it may not write.
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 200);
        // Exclusive locking before WAL keeps the WAL index in heap memory (no -shm file).
        if ((rc = exec(kPageSizePragma)) != SQLITE_OK) return fail(rc, lastError());
        if ((rc = exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(rc, lastError());

        bool empty = false;
        if (Failure f = storage::checkStore(db, &empty, why); f != Failure::None) {
            closeDb(false);
            return f;
        }

        if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, lastError());
        if ((rc = exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA secure_delete=ON; "
                       "PRAGMA journal_size_limit=131072")) != SQLITE_OK)
            return fail(rc, lastError());
        if (empty && (rc = exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                "value) WITHOUT ROWID")) != SQLITE_OK)
            return fail(rc, lastError());
        storage::Rows rows;
        if ((rc = storage::loadRows(db, &rows)) != SQLITE_OK) return fail(rc, lastError());
        values.insert(rows.begin(), rows.end());
        // Folding the WAL needs disk space for the file to grow: without it the values are still
        // all read (from the WAL), so the store opens and folds later.
        if (exec("PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK) {
            eng::log("KeyValueStore: cannot fold the journal of %s back into it (%s); will try again",
                     path.c_str(), lastError().c_str());
            checkpointFailing = true;
        }

        if ((rc = prepare("BEGIN", &begin)) != SQLITE_OK || (rc = prepare("COMMIT", &commit)) != SQLITE_OK ||
            (rc = prepare("ROLLBACK", &rollback)) != SQLITE_OK ||
            (rc = prepare("INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", &upsert)) !=
                SQLITE_OK ||
            (rc = prepare("DELETE FROM kv WHERE key = ?1", &erase)) != SQLITE_OK ||
            (rc = prepare("DELETE FROM kv", &eraseAll)) != SQLITE_OK)
            return fail(rc, lastError());
        sqlite3_wal_hook(db, &Impl::onWalCommit, this);
        return Failure::None;
    }

    // Renames the file (and its journals) to "<name>.damaged-<timestamp>" so nothing is lost.
    // Returns the new name, or "" (logged) when the file cannot be moved.
    std::string setAside() {
        std::error_code ec;
        std::string aside = path + ".damaged-" + timestamp();
        for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
            aside = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
        fs::rename(path, aside, ec);
        if (ec) {
            eng::log("KeyValueStore: cannot set the damaged store %s aside: %s", path.c_str(),
                     ec.message().c_str());
            return {};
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
        return aside;
    }

    // A damaged (or foreign) file: salvage what it still holds, set it aside, start a new store
    // with the salvaged rows.
    bool replaceDamaged(Failure f, const std::string& why) {
        storage::Rows kept;
        if (f == Failure::Damaged) storage::salvageRows(path, &kept);
        const std::string aside = setAside();
        std::string again;
        if (aside.empty() || openFile(true, &again) != Failure::None) {
            // The salvage stays in memory for this run; the file is left as it is.
            values.insert(kept.begin(), kept.end());
            eng::log(
                "KeyValueStore: store file %s is damaged (%s)%s; keeping %zu readable keys in memory only",
                path.c_str(), why.c_str(),
                aside.empty() ? "" : (" and no new store can be made: " + again).c_str(), kept.size());
            return false;
        }
        for (const auto& [key, value] : kept) set(key, value);
        flush();
        if (kept.empty())
            eng::log(
                "KeyValueStore: store file %s is damaged or unreadable (%s); set aside as %s, starting empty",
                path.c_str(), why.c_str(), aside.c_str());
        else
            eng::log(
                "KeyValueStore: store file %s is damaged (%s); set aside as %s, kept the %zu keys it still "
                "held",
                path.c_str(), why.c_str(), aside.c_str(), kept.size());
        return true;
    }

    // A file this process may read but not write: its values, kept unchanged.
    bool openReadOnly(const std::string& cause) {
        storage::Rows rows;
        std::string why;
        const Failure f = storage::readWithoutWriting(path, &rows, &why);
        values.insert(rows.begin(), rows.end());
        if (f == Failure::None) {
            readOnly = true;
            eng::log(
                "KeyValueStore: store file %s is read-only (%s); progress is shown but changes will not be "
                "kept",
                path.c_str(), cause.c_str());
            return true;
        }
        if (f == Failure::Busy) return inUse();
        if (f == Failure::Damaged) {
            storage::salvageRows(path, &rows);
            values.insert(rows.begin(), rows.end());
        }
        eng::log(
            "KeyValueStore: store file %s is read-only (%s) and cannot be read (%s); it is left as it is, "
            "%zu keys kept in memory only",
            path.c_str(), cause.c_str(), why.c_str(), values.size());
        return false;
    }

    bool inUse() {
        eng::log(
            "KeyValueStore: store file %s is in use by another process; it is left as it is, keeping values "
            "in "
            "memory only",
            path.c_str());
        return false;
    }

    int bindAndWrite(const std::string& key, const std::optional<Value>& value) {
        if (!value) {
            sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return run(erase);
        }
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& v = *value;
        if (auto b = std::get_if<bool>(&v)) {
            sqlite3_bind_int(upsert, 2, storage::kBool);
            sqlite3_bind_int(upsert, 3, *b ? 1 : 0);
        } else if (auto i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert, 2, storage::kInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else {
            sqlite3_bind_int(upsert, 2, storage::kFloat);
            sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<float>(v)));
        }
        return run(upsert);
    }

    // Writes the staged keys in one transaction. Returns an SQLite result code.
    int writeStaged() {
        // One change commits on its own: no BEGIN / COMMIT round trips.
        if (staged.size() == 1) return bindAndWrite(staged.begin()->first, staged.begin()->second);
        // In key order: the B-tree then fills page after page instead of jumping between them.
        int rc = run(begin);
        if (rc != SQLITE_OK) return rc;
        for (const auto& [key, value] : staged) {
            if ((rc = bindAndWrite(key, value)) != SQLITE_OK) {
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

    // Folds the WAL into the file. A failure (no disk space for the file to grow) is said once;
    // the WAL keeps every frame and the next fold tries again.
    void fold(int mode) {
        int logFrames = 0, folded = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, &logFrames, &folded);
        if (rc == SQLITE_OK) {
            if (checkpointFailing)
                eng::log("KeyValueStore: the journal of %s is folded back into it again", path.c_str());
            checkpointFailing = false;
            walFrames = 0;
            return;
        }
        if (!checkpointFailing)
            eng::log("KeyValueStore: cannot fold the journal of %s back into it (%s); will try again",
                     path.c_str(), lastError().c_str());
        checkpointFailing = true;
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

    // Takes the changed keys, with their values now, into the next commit.
    void stage() {
        for (const std::string& key : dirty) {
            const Value* v = find(key);
            staged[key] = v ? std::optional<Value>(*v) : std::nullopt;
        }
        dirty.clear();
        pending = 0;
        commitWanted = true;
    }

    void flush() {
        stage();
        if (batchDepth == 0) commitStaged();
    }

    // Writes every staged key in one transaction (when a flush asked for it since the last one).
    // `deferFold`: a fold the WAL needs waits for the end of the next batch.
    void commitStaged(bool deferFold = false) {
        if (!commitWanted) return;
        commitWanted = false;
        if (staged.empty()) return;
        if (!db) {
            // In memory only (or a read-only file): nothing to write to; the log said so at open.
            Staged done;
            done.swap(staged);
            foldWanted = false;
            reportCommitted(done, false);
            return;
        }
        if (const int rc = writeStaged(); rc != SQLITE_OK) {
            // Keep the changes; the next flush tries again.
            if (!flushFailing)
                eng::log(
                    "KeyValueStore: flush of %s failed (%s); changes kept in memory, trying again at the "
                    "next flush",
                    path.c_str(), sqlite3_errstr(rc));
            flushFailing = true;
            return;
        }
        if (flushFailing)
            eng::log("KeyValueStore: flush of %s works again; every kept change is written", path.c_str());
        flushFailing = false;
        Staged done;
        done.swap(staged);
        if (foldWanted || walFrames > kCheckpointFrames || checkpointFailing) {
            const int mode = foldWanted ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
            if (deferFold) {
                foldDue = true;
                if (mode == SQLITE_CHECKPOINT_TRUNCATE) foldMode = mode;
            } else {
                fold(mode);
            }
        }
        foldWanted = false;
        reportCommitted(done, true);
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

    // A file this user cannot read is not damaged: it is left exactly as it is.
    const bool regular = fs::is_regular_file(path, ec);
    if (regular) {
        if (std::string blocker = storage::readBlocker(path); !blocker.empty()) {
            eng::log(
                "KeyValueStore: cannot read store file %s: %s; it is left as it is, keeping values in memory "
                "only",
                path.c_str(), blocker.c_str());
            return false;
        }
        if (std::string blocker = storage::writeBlocker(path); !blocker.empty())
            return s.openReadOnly(blocker);
    }

    std::string why;
    const Failure f = s.openFile(true, &why);
    switch (f) {
        case Failure::None:
            return true;
        case Failure::Damaged:
        case Failure::Foreign:
            return s.replaceDamaged(f, why);
        case Failure::Denied:
            if (regular) return s.openReadOnly(why);
            if (std::string blocker = storage::writeBlocker(path); !blocker.empty()) why = blocker;
            break;
        case Failure::Busy:
            return s.inUse();
        case Failure::Other:
            break;
    }
    eng::log("KeyValueStore: cannot open store file %s (%s); keeping values in memory only", path.c_str(),
             why.c_str());
    return false;
}

bool KeyValueStore::openExisting(const std::string& path, Access access, std::string* error) {
    close();
    Impl& s = *impl_;
    std::string why;
    auto refuse = [&](std::string text) {
        if (error) *error = std::move(text);
        s.closeDb(false);
        s.values.clear();
        return false;
    };
    std::error_code ec;
    if (!fs::exists(path, ec)) return refuse("there is no store file " + path);
    if (!fs::is_regular_file(path, ec)) return refuse(path + " is not a store file");
    s.path = path;
    if (std::string blocker = storage::readBlocker(path); !blocker.empty()) return refuse(blocker);

    // Checked on a private copy first, so a file that fails is left exactly as it was found.
    storage::Rows rows;
    Failure f = storage::readWithoutWriting(path, &rows, &why);
    if (f == Failure::None && access == Access::ReadOnly) {
        s.values.insert(rows.begin(), rows.end());
        s.readOnly = true;
    } else if (f == Failure::None) {
        if (std::string blocker = storage::writeBlocker(path); !blocker.empty()) return refuse(blocker);
        f = s.openFile(false, &why);
    }
    switch (f) {
        case Failure::None:
            s.open = true;
            return true;
        case Failure::Damaged:
            return refuse(path + " is damaged (" + why + ")");
        case Failure::Foreign:
            return refuse(path + " is not a store (" + why + ")");
        case Failure::Busy:
            return refuse(path + " is in use by another process (close the game first)");
        case Failure::Denied:
        case Failure::Other:
            break;
    }
    return refuse("cannot open " + path + " (" + why + ")");
}

void KeyValueStore::openInMemory() {
    close();
    impl_->path.clear();
    impl_->open = true;
}

void KeyValueStore::close() {
    Impl& s = *impl_;
    if (!s.open) return;
    // An open batch ends here for this file: what it flushed is committed now.
    s.stage();
    s.commitStaged();
    s.closeDb(!s.readOnly);
    s.values.clear();
    s.dirty.clear();
    s.staged.clear();
    s.commitWanted = false;
    s.foldWanted = false;
    s.foldDue = false;
    s.foldMode = SQLITE_CHECKPOINT_PASSIVE;
    s.pending = 0;
    s.flushFailing = false;
    s.checkpointFailing = false;
    s.readOnly = false;
    s.open = false;
}

bool KeyValueStore::isOpen() const {
    return impl_->open;
}
bool KeyValueStore::isReadOnly() const {
    return impl_->readOnly;
}
const std::string& KeyValueStore::path() const {
    return impl_->path;
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    return storage::asBool(impl_->find(key), fallback);
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    return storage::asInt(impl_->find(key), fallback);
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    return storage::asFloat(impl_->find(key), fallback);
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
    impl_->flush();
}

void KeyValueStore::beginBatch() {
    ++impl_->batchDepth;
}

void KeyValueStore::endBatch() {
    Impl& s = *impl_;
    if (s.batchDepth == 0) return;
    if (--s.batchDepth > 0) return;
    if (s.foldDue && s.db) s.fold(s.foldMode);
    s.foldDue = false;
    s.foldMode = SQLITE_CHECKPOINT_PASSIVE;
    s.commitStaged(true);
}

bool KeyValueStore::inBatch() const {
    return impl_->batchDepth > 0;
}

void KeyValueStore::checkpoint() {
    Impl& s = *impl_;
    if (s.batchDepth > 0) {
        s.stage();
        s.foldWanted = true;
        return;
    }
    s.flush();
    // A commit that failed keeps its changes staged; fold what is there anyway.
    if (s.db) s.fold(SQLITE_CHECKPOINT_TRUNCATE);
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
    s.staged.clear();
    s.commitWanted = false;
    s.pending = 0;
    if (!s.db) return;
    int rc = s.run(s.eraseAll);
    if (rc != SQLITE_OK)
        eng::log("KeyValueStore: clearing %s failed (%s)", s.path.c_str(), s.lastError().c_str());
    s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

size_t KeyValueStore::pendingWrites() const {
    return impl_->pending + impl_->staged.size();
}

}  // namespace eng
