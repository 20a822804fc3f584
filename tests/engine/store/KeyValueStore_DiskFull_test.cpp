// KeyValueStore on a nearly full disk: the WAL stays small enough for a first run to fit, a
// failed flush is said once and retried until it works, and a start on a full disk still reads
// every saved value.
//
// The disk is an SQLite VFS over the real one that refuses to grow the files past a quota.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// --- a disk of limited size -------------------------------------------------------------------

struct Quota {
    sqlite3_int64 limit = 0;                    // bytes all files may hold together
    std::map<std::string, sqlite3_int64> size;  // bytes each file holds
    sqlite3_int64 used() const {
        sqlite3_int64 total = 0;
        for (const auto& [name, bytes] : size) total += bytes;
        return total;
    }
};
Quota gQuota;
sqlite3_vfs* gReal = nullptr;

struct QuotaFile {
    sqlite3_file base;  // first: SQLite sees a QuotaFile as an sqlite3_file
    std::string name;
    sqlite3_file* real;  // the real VFS's file, allocated right after this struct
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<QuotaFile*>(f)->real;
}
sqlite3_int64& sizeOf(sqlite3_file* f) {
    return gQuota.size[reinterpret_cast<QuotaFile*>(f)->name];
}

int qClose(sqlite3_file* f) {
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    reinterpret_cast<QuotaFile*>(f)->name.~basic_string();
    return rc;
}
int qRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int qWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    sqlite3_int64& size = sizeOf(f);
    const sqlite3_int64 grows = at + n > size ? at + n - size : 0;
    if (grows > 0 && gQuota.used() + grows > gQuota.limit) return SQLITE_FULL;
    const int rc = real(f)->pMethods->xWrite(real(f), buf, n, at);
    if (rc == SQLITE_OK) size += grows;
    return rc;
}
int qTruncate(sqlite3_file* f, sqlite3_int64 to) {
    const int rc = real(f)->pMethods->xTruncate(real(f), to);
    if (rc == SQLITE_OK) sizeOf(f) = to;
    return rc;
}
int qSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int qFileSize(sqlite3_file* f, sqlite3_int64* out) {
    return real(f)->pMethods->xFileSize(real(f), out);
}
int qLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int qUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int qReserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int qControl(sqlite3_file* f, int op, void* arg) {
    // Pre-allocation hints grow files behind the quota's back: refuse them.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_NOTFOUND;
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int qSector(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int qDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int qShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int qShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void qShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int qShmUnmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
// No memory-mapped reads: every byte goes through xRead.
int qFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int qUnfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

const sqlite3_io_methods kQuotaMethods = {
    3,        qClose,  qRead,   qWrite,  qTruncate, qSync,       qFileSize, qLock,  qUnlock, qReserved,
    qControl, qSector, qDevice, qShmMap, qShmLock,  qShmBarrier, qShmUnmap, qFetch, qUnfetch};

int qOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* q = reinterpret_cast<QuotaFile*>(f);
    new (&q->name) std::string(name ? name : "");
    q->real = reinterpret_cast<sqlite3_file*>(q + 1);
    q->real->pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, q->real, flags, outFlags);
    f->pMethods = &kQuotaMethods;  // xClose runs even for a failed open
    if (rc != SQLITE_OK) return rc;
    sqlite3_int64 bytes = 0;
    q->real->pMethods->xFileSize(q->real, &bytes);
    gQuota.size[q->name] = bytes;
    return SQLITE_OK;
}
int qDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = gReal->xDelete(gReal, name, syncDir);
    if (rc == SQLITE_OK) gQuota.size.erase(name);
    return rc;
}
int qAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int qFullPath(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
int qRandom(sqlite3_vfs*, int n, char* out) {
    return gReal->xRandomness(gReal, n, out);
}
int qSleep(sqlite3_vfs*, int us) {
    return gReal->xSleep(gReal, us);
}
int qTime(sqlite3_vfs*, double* out) {
    return gReal->xCurrentTime(gReal, out);
}
int qLastError(sqlite3_vfs*, int n, char* out) {
    return gReal->xGetLastError(gReal, n, out);
}

sqlite3_vfs gQuotaVfs;

class KeyValueStoreDiskFull : public ::testing::Test {
protected:
    void SetUp() override {
        gReal = sqlite3_vfs_find("unix");
        ASSERT_NE(gReal, nullptr);
        gQuotaVfs = {};
        gQuotaVfs.iVersion = 1;
        gQuotaVfs.szOsFile = static_cast<int>(sizeof(QuotaFile)) + gReal->szOsFile;
        gQuotaVfs.mxPathname = gReal->mxPathname;
        gQuotaVfs.zName = "rougeline-quota";
        gQuotaVfs.xOpen = qOpen;
        gQuotaVfs.xDelete = qDelete;
        gQuotaVfs.xAccess = qAccess;
        gQuotaVfs.xFullPathname = qFullPath;
        gQuotaVfs.xRandomness = qRandom;
        gQuotaVfs.xSleep = qSleep;
        gQuotaVfs.xCurrentTime = qTime;
        gQuotaVfs.xGetLastError = qLastError;
        gQuota = {};
        gQuota.limit = 1LL << 40;
        ASSERT_EQ(sqlite3_vfs_register(&gQuotaVfs, 1), SQLITE_OK);

        dir_ = fs::temp_directory_path() / ("rougeline_full_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        eng::clearCapturedLog();
    }
    void TearDown() override {
        sqlite3_vfs_unregister(&gQuotaVfs);
        fs::remove_all(dir_);
    }

    std::string file() const { return (dir_ / "progress.sqlite").string(); }
    static size_t logLinesWith(const std::string& part) {
        size_t n = 0;
        for (const auto& l : eng::capturedLogLines()) n += l.find(part) != std::string::npos;
        return n;
    }
    // The first-run seeding's shape: about 1,700 single-key writes, each flushed.
    static void seed(eng::KeyValueStore& store) {
        char key[64];
        for (int c = 1; c <= 9; ++c)
            for (int j = 0; j <= 10; ++j) {
                std::snprintf(key, sizeof key, "Other_Item_unlock_%d_%d", c, j);
                store.setInt(key, j % 2);
                store.flush();
                for (int k = 1; k <= 5; ++k)
                    for (const char* family : {"Dress", "Top", "Bottom"}) {
                        std::snprintf(key, sizeof key, "%s_unlock_%d_%d_%d", family, k, c, j);
                        store.setInt(key, j % 2);
                        store.flush();
                    }
            }
        store.setBool("Unlock_Seeded", true);
        store.flush();
    }
    static constexpr size_t kSeeded = 9 * 11 * 16 + 1;

    fs::path dir_;
};

// A 48 KB store used to need 2.7 MB free for its first run; 1.5 MB is plenty now.
TEST_F(KeyValueStoreDiskFull, TheFirstRunFitsInLittleMoreThanTheStore) {
    gQuota.limit = 1536 * 1024;
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        seed(store);
        store.checkpoint();
        EXPECT_EQ(logLinesWith("failed"), 0u);
        EXPECT_LE(gQuota.used(), gQuota.limit);
    }
    eng::KeyValueStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.dump().size(), kSeeded);
    EXPECT_TRUE(again.getBool("Unlock_Seeded"));
    EXPECT_EQ(logLinesWith("KeyValueStore"), 0u);
}

// The first run as the game makes it: the seeding's flushes in one frame's batch, its fold in the
// next frame. It fits a disk with 1 MB free, every key kept.
TEST_F(KeyValueStoreDiskFull, TheSeedingFrameFitsADiskWithOneMegabyteFree) {
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        store.setBool("First_Time", true);
        store.flush();
        gQuota.limit = gQuota.used() + (1 << 20);
        store.beginBatch();
        seed(store);
        store.checkpoint();
        store.endBatch();
        store.beginBatch();  // the next frame folds the WAL back
        store.endBatch();
        EXPECT_EQ(logLinesWith("failed"), 0u);
        EXPECT_EQ(logLinesWith("cannot fold"), 0u);
        EXPECT_LE(gQuota.used(), gQuota.limit);
    }
    eng::KeyValueStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.dump().size(), kSeeded + 1);
    EXPECT_TRUE(again.getBool("Unlock_Seeded"));
}

// A frame whose commit finds the disk full keeps all its writes in memory and puts none of them
// on disk (a purchase is never half-saved); a later flush, with room again, writes them together.
TEST_F(KeyValueStoreDiskFull, AFrameThatDoesNotFitLeavesNoneOfItsWritesOnDisk) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("COIN_STORE", 5000);
    store.flush();
    gQuota.limit = gQuota.used();
    store.beginBatch();
    store.setInt("COIN_STORE", 2500);
    store.flush();
    for (int i = 0; i < 40; ++i) {  // enough new rows to need a page the disk cannot give
        store.setInt("Dress_unlock_" + std::to_string(i), 1);
        store.flush();
    }
    store.endBatch();
    EXPECT_EQ(logLinesWith("failed"), 1u);
    EXPECT_EQ(store.pendingWrites(), 41u);
    {
        // What a crash now leaves: the file and its WAL as they are.
        const fs::path crashed = dir_ / "crashed.sqlite";
        fs::copy_file(file(), crashed);
        std::error_code ec;
        fs::copy_file(file() + "-wal", crashed.string() + "-wal", ec);
        gQuota.limit = 1LL << 40;
        eng::KeyValueStore look;
        ASSERT_TRUE(look.open(crashed.string()));
        EXPECT_EQ(look.getInt("COIN_STORE"), 5000);
        EXPECT_FALSE(look.contains("Dress_unlock_0"));
        look.close();
        gQuota.limit = 0;
    }
    gQuota.limit = 1LL << 40;
    store.flush();
    EXPECT_EQ(store.pendingWrites(), 0u);
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("COIN_STORE"), 2500);
    EXPECT_EQ(store.getInt("Dress_unlock_39"), 1);
}

// Writes that do not fit stay in memory; the failure is said once, every later flush tries
// again, and once there is room every kept change reaches the file.
TEST_F(KeyValueStoreDiskFull, AFailedFlushIsSaidOnceAndTriedAgainUntilItWorks) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("COIN_STORE", 777);
    store.flush();
    gQuota.limit = gQuota.used();  // the disk is full
    for (int i = 0; i < 50; ++i) {
        store.setInt("Key_" + std::to_string(i), i);
        store.flush();
        EXPECT_EQ(store.getInt("Key_" + std::to_string(i)), i);  // the game plays on with it
    }
    EXPECT_GT(store.pendingWrites(), 0u);
    EXPECT_EQ(logLinesWith("flush of " + file() + " failed"), 1u);
    EXPECT_EQ(logLinesWith("trying again"), 1u);

    gQuota.limit = 1LL << 40;  // space again
    store.setInt("COIN_STORE", 780);
    store.flush();
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_EQ(logLinesWith("works again"), 1u);
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("COIN_STORE"), 780);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.getInt("Key_" + std::to_string(i), -1), i) << i;
}

// A store whose last commits are still in its WAL, opened on a disk with no room for the WAL to
// be folded in: every value is read, not an empty in-memory game.
TEST_F(KeyValueStoreDiskFull, AStartOnAFullDiskStillReadsEveryValue) {
    {
        eng::KeyValueStore live;
        ASSERT_TRUE(live.open((dir_ / "live.sqlite").string()));
        for (int i = 0; i < 300; ++i) live.setInt("Top_unlock_" + std::to_string(i), i);
        live.flush();
        live.close();
        ASSERT_TRUE(live.open((dir_ / "live.sqlite").string()));
        live.setInt("COIN_STORE", 777);
        live.setInt("TROPHY_STORE", 100);
        for (int i = 0; i < 300; ++i) live.setInt("Dress_unlock_" + std::to_string(i), i);
        live.flush();  // in the WAL only, on pages the file does not have yet
        fs::copy_file(dir_ / "live.sqlite", file());
        fs::copy_file(dir_ / "live.sqlite-wal", file() + "-wal");
    }
    eng::clearCapturedLog();
    gQuota = {};
    gQuota.limit = 0;  // nothing may grow

    eng::KeyValueStore store;
    EXPECT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("COIN_STORE"), 777);
    EXPECT_EQ(store.getInt("TROPHY_STORE"), 100);
    EXPECT_EQ(store.getInt("Top_unlock_299"), 299);
    EXPECT_EQ(store.getInt("Dress_unlock_299"), 299);
    EXPECT_EQ(logLinesWith("memory only"), 0u);
    EXPECT_EQ(logLinesWith("cannot fold"), 1u);
}

}  // namespace
