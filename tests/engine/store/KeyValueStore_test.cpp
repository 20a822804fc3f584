// KeyValueStore: persistence, typed reads, dump format, damaged files and durability against a
// killed process.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test programs running side by side, and the static counter
        // separates the tests of one process, so no two live fixtures share a folder.
        dir_ = fs::temp_directory_path() /
               ("rougeline_kv_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a run that died before its TearDown may have left a folder of
        // this very name; it is emptied before the test relies on it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Tests count exact numbers of log lines, so lines captured during an earlier test must
        // not be left in the buffer.
        eng::clearCapturedLog();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name = "store.db") const { return (dir_ / name).string(); }

    // Files in the folder whose name contains `part`.
    std::vector<fs::path> filesWith(const std::string& part) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
        return out;
    }

    static std::vector<std::string> logLinesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& l : eng::capturedLogLines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    static std::string readAll(const fs::path& p) {
        // Binary mode keeps the bytes as they are on disk; set-aside files are compared byte for
        // byte with what was read here.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static void writeAll(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Runs SQL on a store file directly, as another tool would.
    static void sql(const std::string& path, const char* text) {
        // sqlite3_open creates a file that does not exist, so a test can build a foreign database
        // from nothing with one call. The ASSERT leaves only this helper, not the test that called
        // it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        // err stays null when the statement succeeds, and sqlite3_free accepts null, so success
        // and failure share this path.
        sqlite3_free(err);
        sqlite3_close(db);
    }

    fs::path dir_;
};

// The first store lives in its own scope, so its destructor has run before the second one opens
// the file. What the second store returns must therefore have come from disk.
TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        store.setBool("First_Time", true);
        store.setBool("Sound_Off", false);
        store.setInt("COIN_STORE", 1234);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
        store.setInt("Negative", -2147483647 - 1);
        store.setInt("Max", 2147483647);
        store.setFloat("Line_Progress_PER", 96.0f);
        // One third has no exact binary form, so the exact comparison after reopening fails if
        // storage rounds the float anywhere on the way.
        store.setFloat("Third", 1.0f / 3.0f);
        store.flush();
    }
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_TRUE(store.getBool("First_Time"));
    EXPECT_TRUE(store.contains("Sound_Off"));
    // The fallback is the opposite of the stored value, so false can only come from the row itself
    // and not from a missing key.
    EXPECT_FALSE(store.getBool("Sound_Off", true));
    EXPECT_EQ(store.getInt("COIN_STORE"), 1234);
    EXPECT_EQ(store.getInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store.getInt("Max"), 2147483647);
    EXPECT_EQ(store.getFloat("Line_Progress_PER"), 96.0f);
    EXPECT_EQ(store.getFloat("Third"), 1.0f / 3.0f);
    EXPECT_TRUE(logLinesWith("KeyValueStore").empty());
}

TEST_F(KeyValueStoreTest, OpenCreatesParentFoldersAndCloseKeepsUnflushedWrites) {
    const std::string nested = (dir_ / "a" / "b" / "store.db").string();
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(nested));
        EXPECT_EQ(store.path(), nested);
        store.setInt("Level_NO", 3);  // no flush: an orderly close still writes it
    }
    EXPECT_TRUE(fs::exists(nested));
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(nested));
    EXPECT_EQ(store.getInt("Level_NO"), 3);
}

TEST_F(KeyValueStoreTest, MissingKeysReadFallbacks) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_FALSE(store.contains("Unlock_Seeded"));
    EXPECT_FALSE(store.getBool("Unlock_Seeded"));
    EXPECT_EQ(store.getInt("COIN_STORE"), 0);
    EXPECT_EQ(store.getFloat("Line_Progress_PER"), 0.0f);
    // Here the fallbacks differ from false and zero, which shows that the caller's value is
    // returned and not a built-in default.
    EXPECT_TRUE(store.getBool("x", true));
    EXPECT_EQ(store.getInt("x", 7), 7);
    EXPECT_EQ(store.getFloat("x", 2.5f), 2.5f);
}

TEST_F(KeyValueStoreTest, ReadsConvertBetweenTypes) {
    struct Case {
        const char* name;
        void (*write)(eng::KeyValueStore&);
        bool asBool;
        int asInt;
        float asFloat;
    };
    // Bool becomes 1 or 0, and a number is true when it is not zero. Float to int drops the
    // fraction, 2.75 giving 2, and clamps, 1e20 giving 2147483647. The row for -0.5 fixes that
    // truth is judged on the float itself: it reads as true although its int is 0. The last row
    // shows that a later write replaces both the value and its type.
    const Case cases[] = {
        {"bool true", [](eng::KeyValueStore& s) { s.setBool("k", true); }, true, 1, 1.0f},
        {"bool false", [](eng::KeyValueStore& s) { s.setBool("k", false); }, false, 0, 0.0f},
        {"int 2", [](eng::KeyValueStore& s) { s.setInt("k", 2); }, true, 2, 2.0f},
        {"int 0", [](eng::KeyValueStore& s) { s.setInt("k", 0); }, false, 0, 0.0f},
        {"int -5", [](eng::KeyValueStore& s) { s.setInt("k", -5); }, true, -5, -5.0f},
        {"float 2.75", [](eng::KeyValueStore& s) { s.setFloat("k", 2.75f); }, true, 2, 2.75f},
        {"float -0.5", [](eng::KeyValueStore& s) { s.setFloat("k", -0.5f); }, true, 0, -0.5f},
        {"float 0", [](eng::KeyValueStore& s) { s.setFloat("k", 0.0f); }, false, 0, 0.0f},
        {"float 1e20", [](eng::KeyValueStore& s) { s.setFloat("k", 1e20f); }, true, 2147483647, 1e20f},
        {"int then bool", [](eng::KeyValueStore& s) { s.setInt("k", 9), s.setBool("k", false); }, false, 0,
         0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Once as written, once after a round trip through the file.
        for (bool reopen : {false, true}) {
            // The store of the previous pass was destroyed at the end of the loop body, so the
            // file is closed by now and each pass starts without the key.
            fs::remove(file());
            eng::KeyValueStore store;
            ASSERT_TRUE(store.open(file()));
            c.write(store);
            store.flush();
            if (reopen) {
                store.close();
                ASSERT_TRUE(store.open(file()));
            }
            // Each fallback differs from the expected result, 12345 for the numbers and the
            // inverted flag for the bool, so a lost key cannot pass for a correct conversion.
            EXPECT_EQ(store.getBool("k", !c.asBool), c.asBool);
            EXPECT_EQ(store.getInt("k", 12345), c.asInt);
            EXPECT_EQ(store.getFloat("k", 12345.f), c.asFloat);
        }
    }
}

TEST_F(KeyValueStoreTest, PendingWritesCountChangesOnly) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.pendingWrites(), 0u);
    // Zero is also what a missing int reads as, yet this first write must count: the key goes from
    // absent to present.
    store.setInt("Other_Item_unlock_1_3", 0);
    EXPECT_EQ(store.pendingWrites(), 1u);
    store.flush();
    EXPECT_EQ(store.pendingWrites(), 0u);
    store.setInt("Other_Item_unlock_1_3", 0);  // same value: nothing to write
    EXPECT_EQ(store.pendingWrites(), 0u);
    store.setBool("Other_Item_unlock_1_3", false);  // another type is a change
    EXPECT_EQ(store.pendingWrites(), 1u);
    store.remove("never_written");
    EXPECT_EQ(store.pendingWrites(), 1u);
    store.remove("Other_Item_unlock_1_3");
    // The count is of changes, not of distinct keys: the unflushed setBool and this remove concern
    // the same key and together make 2. Removing a key that was never there added nothing.
    EXPECT_EQ(store.pendingWrites(), 2u);
    store.flush();
    EXPECT_EQ(store.pendingWrites(), 0u);
}

TEST_F(KeyValueStoreTest, RemoveAndClearAllAreDurable) {
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        store.flush();
        // The key is already on disk from the flush above, so the removal has to delete a stored
        // row and not merely cancel a pending write.
        store.remove("b");
        EXPECT_FALSE(store.contains("b"));
        store.flush();
    }
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        EXPECT_FALSE(store.contains("b"));
        EXPECT_EQ(store.getInt("c"), 3);
        // Nothing is pending straight after clearAll, so unlike set and remove it does not wait
        // for a flush to take effect.
        store.clearAll();
        EXPECT_TRUE(store.dump().empty());
        EXPECT_EQ(store.pendingWrites(), 0u);
    }
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_TRUE(store.dump().empty());
}

TEST_F(KeyValueStoreTest, DumpIsSortedWithValuesAsText) {
    eng::KeyValueStore store;
    store.openInMemory();
    store.setInt("b_int", -42);
    store.setBool("a_true", true);
    store.setBool("a_false", false);
    store.setFloat("c_float", 96.0f);
    store.setFloat("d_third", 1.0f / 3.0f);
    store.setInt("Level_NO_Unlock_%d3", 1);
    // The order is by byte value, which puts the capital L before the small a. Floats are written
    // with up to nine significant digits, enough to restore any float, and without trailing zeros,
    // so 96.0f becomes 96.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Level_NO_Unlock_%d3", "1"},
        {"a_false", "false"},
        {"a_true", "true"},
        {"b_int", "-42"},
        {"c_float", "96"},
        {"d_third", "0.333333343"},
    };
    EXPECT_EQ(store.dump(), expected);
    // The float text reads back to the very same float.
    EXPECT_EQ(std::stof(store.dump().back().second), 1.0f / 3.0f);
}

TEST_F(KeyValueStoreTest, KeysAreStoredVerbatim) {
    // Quotes and an SQL fragment would break a statement built by pasting the key into it, percent
    // signs would break a key used as a format string, and the Cyrillic key covers bytes beyond
    // ASCII.
    const std::vector<std::string> keys = {"it's", "a\"b", "x'); DROP TABLE kv; --",
                                           "%d%s", "ключ", "with space"};
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        // Values start at 1 because 0 is what getInt gives for a missing key; a lost first key
        // would otherwise go unnoticed.
        for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
        store.flush();
    }
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.getInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
    EXPECT_EQ(store.dump().size(), keys.size());
}

// Checkpoints are off the hot path, but a long session must not grow the WAL without bound.
TEST_F(KeyValueStoreTest, WalIsFoldedBackOnceItGrowsLarge) {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    // The WAL is measured after every flush. A size below the largest seen so far means that it
    // was cut back, and the largest itself must stay under 16 << 20 bytes, which is 16 MiB.
    uintmax_t largest = 0;
    bool shrank = false;
    for (int i = 0; i < 12000; ++i) {
        store.setInt("Trophy_Progress", i);
        store.flush();
        // With an error code, file_size reports a missing WAL instead of throwing; that round is
        // then left out of the measurement.
        std::error_code ec;
        const uintmax_t size = fs::file_size(file() + "-wal", ec);
        if (!ec) {
            // This comparison has to come before largest is updated, since afterwards size could
            // be equal to it but the drop is what is being looked for.
            shrank = shrank || size < largest;
            largest = std::max(largest, size);
        }
    }
    EXPECT_TRUE(shrank);
    EXPECT_LT(largest, 16u << 20);
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("Trophy_Progress"), 11999);
}

// A store file that is not a usable store is renamed aside and says so once; the new store holds
// what could still be read from a damaged store (nothing from a file that is not one).
TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*make)(KeyValueStoreTest& t, const std::string& path);
        bool salvage;  // rows can still be read from it
    };
    const Case cases[] = {
        {"garbage bytes",
         [](KeyValueStoreTest&, const std::string& p) {
             std::string junk;
             // The bytes follow a fixed pattern, 7, 138 and so on, so each run opens the same
             // garbage and a failure can be repeated.
             for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) & 0xff));
             writeAll(p, junk);
         },
         false},
        {"text file", [](KeyValueStoreTest&, const std::string& p) { writeAll(p, "COIN_STORE=100\n"); },
         false},
        {"truncated store",
         [](KeyValueStoreTest&, const std::string& p) {
             {
                 eng::KeyValueStore s;
                 s.open(p);
                 for (int i = 0; i < 2000; ++i) s.setInt("Top_unlock_" + std::to_string(i), i);
                 s.flush();
             }
             // The inner scope has closed the store, so the file has its final size before it is
             // halved. The start of the file remains, which is why some rows are expected back and
             // not all 2000.
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         true},
        {"another program's database",
         [](KeyValueStoreTest&, const std::string& p) {
             sql(p, "CREATE TABLE scores(name TEXT, points INT)");
         },
         false},
        {"wrong columns",
         [](KeyValueStoreTest&, const std::string& p) { sql(p, "CREATE TABLE kv(k TEXT, v TEXT)"); }, false},
        // Our column names, but not our table: many rows of one key, or every value text.
        {"table without its primary key",
         [](KeyValueStoreTest&, const std::string& p) {
             sql(p,
                 "CREATE TABLE kv(key TEXT NOT NULL, type INTEGER NOT NULL, value);"
                 "INSERT INTO kv VALUES('COIN_STORE', 1, 5), ('COIN_STORE', 1, 900)");
         },
         false},
        {"TEXT value column",
         [](KeyValueStoreTest&, const std::string& p) {
             sql(p,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT) WITHOUT "
                 "ROWID;"
                 "INSERT INTO kv VALUES('COIN_STORE', 1, 900)");
         },
         false},
        {"numbered key column",
         [](KeyValueStoreTest&, const std::string& p) {
             sql(p, "CREATE TABLE kv(key INTEGER PRIMARY KEY, type INTEGER NOT NULL, value)");
         },
         false},
        // A sound header but a schema format no SQLite reads: damaged, not "cannot open" for good.
        {"unsupported schema format",
         [](KeyValueStoreTest&, const std::string& p) {
             {
                 eng::KeyValueStore s;
                 s.open(p);
                 s.setInt("COIN_STORE", 9);
             }
             std::string bytes = readAll(p);
             bytes[47] = 9;  // the schema format number, big-endian at offset 44
             writeAll(p, bytes);
         },
         false},
        {"folder in its place",
         [](KeyValueStoreTest&, const std::string& p) { fs::create_directories(p + "/x"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, and each expects exactly one set-aside file, so what the
        // previous case left must go first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(*this, file());
        // The bytes are taken before open, which renames the file. For the folder case the string
        // stays empty and the byte comparison further down is skipped.
        const std::string before = fs::is_regular_file(file()) ? readAll(file()) : "";
        // Some cases build their file with a store of their own; only what the open under test
        // logs may be counted.
        eng::clearCapturedLog();

        eng::KeyValueStore store;
        EXPECT_TRUE(store.open(file()));
        const auto kept = store.dump();
        if (c.salvage) {
            // Some rows, each with the value it was written with.
            EXPECT_GT(kept.size(), 0u);
            // The upper bound proves that the cut did cost rows; with all 2000 back, the case
            // would not be testing a salvage.
            EXPECT_LT(kept.size(), 2000u);
            // Row i was written as Top_unlock_i with the value i, so each row carries its own
            // check: Top_unlock_17 must hold 17. A value attached to the wrong key would show
            // here.
            for (const auto& [key, value] : kept) EXPECT_EQ(key, "Top_unlock_" + value);
            EXPECT_EQ(logLinesWith("kept the " + std::to_string(kept.size()) + " keys").size(), 1u);
        } else {
            EXPECT_TRUE(kept.empty());
        }
        EXPECT_EQ(logLinesWith("damaged").size(), 1u);
        const auto aside = filesWith(".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with the original file name.
        EXPECT_EQ(aside[0].filename().string().rfind("store.db.damaged-", 0), 0u);
        if (!before.empty()) {
            EXPECT_TRUE(readAll(aside[0]) == before);  // the evidence is kept intact
        }

        // The new store works and lasts.
        store.setInt("COIN_STORE", 5);
        store.flush();
        store.close();
        ASSERT_TRUE(store.open(file()));
        EXPECT_EQ(store.getInt("COIN_STORE"), 5);
        // COIN_STORE is not among the salvaged keys, so the total is the kept rows plus one.
        EXPECT_EQ(store.dump().size(), kept.size() + 1) << "the salvage lasts too";
    }
}

// A damaged file whose WAL still holds commits: both are set aside as found (no checkpoint
// writes into the evidence), and what they still hold, the WAL's newer values included, is kept.
TEST_F(KeyValueStoreTest, DamagedStoreAndItsWalAreSetAsideUntouched) {
    {
        eng::KeyValueStore live;
        ASSERT_TRUE(live.open(file("live.db")));
        for (int i = 0; i < 3000; ++i) live.setInt("Dress_unlock_" + std::to_string(i), i);
        live.flush();
        // Closing and reopening moves the 3000 rows into the main file. The COIN_STORE commit that
        // follows is then the one whose only copy is in the WAL.
        live.close();
        ASSERT_TRUE(live.open(file("live.db")));
        live.setInt("COIN_STORE", 77);
        live.flush();  // now in the WAL only
        // The copies are made while the live store is still open, because an orderly close folds
        // the WAL back into the main file and there would be no separate WAL to copy.
        fs::copy_file(file("live.db"), file());
        fs::copy_file(file("live.db-wal"), file("store.db-wal"));
    }
    fs::resize_file(file(), fs::file_size(file()) / 2);
    const std::string db = readAll(file()), wal = readAll(file("store.db-wal"));
    ASSERT_FALSE(wal.empty());

    eng::KeyValueStore store;
    EXPECT_TRUE(store.open(file()));
    // The main file never held this key, so 77 can only have been recovered by reading the WAL
    // together with the damaged file.
    EXPECT_EQ(store.getInt("COIN_STORE"), 77);
    for (const auto& [key, value] : store.dump()) {
        if (key == "COIN_STORE") continue;
        EXPECT_EQ(key, "Dress_unlock_" + value);
    }
    // 3000 dress keys and COIN_STORE make 3001, so a smaller count means that the halved file did
    // lose rows.
    EXPECT_LT(store.dump().size(), 3001u);
    // The search finds both the database and its WAL. The WAL is filtered out here and then looked
    // up as the database's new name plus -wal, which also checks that the two still pair up by
    // name.
    std::vector<fs::path> aside;
    for (const auto& p : filesWith("store.db.damaged-"))
        if (p.filename().string().find("-wal") == std::string::npos) aside.push_back(p);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readAll(aside[0]) == db);
    EXPECT_TRUE(readAll(aside[0].string() + "-wal") == wal);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStore) {
    // SQLite takes a file of zero bytes for a new, empty database, so this must not be treated as
    // damage although the file already exists.
    writeAll(file(), "");
    eng::KeyValueStore store;
    EXPECT_TRUE(store.open(file()));
    EXPECT_TRUE(filesWith(".damaged-").empty());
    store.setBool("First_Time", true);
    store.flush();
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_TRUE(store.getBool("First_Time"));
}

TEST_F(KeyValueStoreTest, ValuesOfTheWrongTypeReadAsMissing) {
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        // Each row starts as a valid int and is then spoilt in one way: text for an int, an
        // unknown type number, 5000000000 where an int ends at 2147483647, a bool of 5, and a
        // float without a value. The untouched row shows that bad neighbours do not hide a good
        // one.
        for (const char* k : {"good", "text_int", "type_9", "too_big", "bool_5", "null_float"})
            store.setInt(k, 1);
        store.flush();
    }
    sql(file(),
        "UPDATE kv SET value = 'abc' WHERE key = 'text_int';"
        "UPDATE kv SET type = 9 WHERE key = 'type_9';"
        "UPDATE kv SET value = 5000000000 WHERE key = 'too_big';"
        "UPDATE kv SET type = 0, value = 5 WHERE key = 'bool_5';"
        "UPDATE kv SET type = 2, value = NULL WHERE key = 'null_float';");
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("good"), 1);
    for (const char* k : {"text_int", "type_9", "too_big", "bool_5", "null_float"}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(store.contains(k));
        EXPECT_EQ(store.getInt(k, -1), -1);
        // The key has been asked for twice by now, through contains and getInt, and still there is
        // one line: a bad row is reported once and not at each read.
        EXPECT_EQ(logLinesWith(std::string("\"") + k + "\"").size(), 1u);
    }
    // Single bad values are no reason to set the file aside; that would cost the good rows too.
    EXPECT_TRUE(filesWith(".damaged-").empty());
    // A later write of such a key replaces the bad row.
    store.setInt("type_9", 4);
    store.flush();
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("type_9"), 4);
}

TEST_F(KeyValueStoreTest, StoreInUseElsewhereIsLeftAloneAndWorksInMemory) {
    eng::KeyValueStore first;
    ASSERT_TRUE(first.open(file()));
    first.setInt("COIN_STORE", 10);
    first.flush();

    eng::KeyValueStore second;
    // False means that the data will not last, not that the store is unusable: it is open and
    // takes writes, but only in memory.
    EXPECT_FALSE(second.open(file()));
    EXPECT_TRUE(second.isOpen());
    EXPECT_EQ(logLinesWith("in use").size(), 1u);
    second.setInt("COIN_STORE", 99);
    second.flush();
    EXPECT_EQ(second.getInt("COIN_STORE"), 99);
    second.close();

    EXPECT_TRUE(filesWith(".damaged-").empty());
    EXPECT_EQ(first.getInt("COIN_STORE"), 10);
    first.close();
    // The value is read again after a reopen, since the first store's own copy in memory could not
    // show whether the second one had written to the file.
    ASSERT_TRUE(first.open(file()));
    EXPECT_EQ(first.getInt("COIN_STORE"), 10);
}

TEST_F(KeyValueStoreTest, UncreatableFileFallsBackToMemory) {
    writeAll(file("plain"), "x");
    eng::KeyValueStore store;
    EXPECT_FALSE(store.open(file("plain") + "/sub/store.db"));  // a folder under a regular file
    EXPECT_EQ(logLinesWith("memory").size(), 1u);
    store.setInt("COIN_STORE", 3);
    store.flush();
    EXPECT_EQ(store.getInt("COIN_STORE"), 3);
    EXPECT_EQ(readAll(file("plain")), "x");
}

// Key of member m of group g (snprintf: GCC 12 misreads "k" + std::to_string(...) at -O3).
std::string groupKey(int g, int m) {
    // The longest int takes 11 characters with its sign, so the longest key is 1 + 11 + 1 + 11 =
    // 24 characters and fits with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "k%d_%d", g, m);
    return buf;
}

// A child process writes keys in groups, flushing after each group (or, as a frame of play does,
// after each key of a group inside one batch) and then reporting the group's number; it is killed
// at once. Every reported group must be there whole, the later ones whole or not at all, and the
// file sound.
TEST_F(KeyValueStoreTest, FlushedWritesSurviveAKilledProcess) {
    struct Case {
        int groupSize;
        bool batched;
    };
    for (const Case& c : {Case{1, false}, Case{3, false}, Case{3, true}}) {
        const int groupSize = c.groupSize;
        SCOPED_TRACE("group size " + std::to_string(groupSize) + (c.batched ? ", one batch per group" : ""));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            eng::KeyValueStore store;
            store.open(file());
            // The child has no orderly way out: it loops until it is killed, or leaves through
            // _exit if the pipe fails. Neither path runs the store's destructor, whose close would
            // write what a flush had missed.
            for (int g = 0;; ++g) {
                if (c.batched) store.beginBatch();
                for (int m = 0; m < groupSize; ++m) {
                    // The value encodes the key's place, group 12 member 2 holding 122, so the
                    // parent can work out what each key must contain.
                    store.setInt(groupKey(g, m), g * 10 + m);
                    if (c.batched) store.flush();
                }
                if (c.batched)
                    store.endBatch();
                else
                    store.flush();
                // The number is sent only after flush or endBatch has returned, so each number in
                // the pipe is a claim that its group is already durable.
                if (::write(pipeFds[1], &g, sizeof g) != static_cast<ssize_t>(sizeof g)) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        // The parent has closed its own write end, so if the child dies early read returns 0 and
        // the loop ends instead of blocking. lastFlushed then stays below 400 and the assertion
        // after the loop fails.
        int lastFlushed = -1, g = 0;
        while (lastFlushed < 400 && ::read(pipeFds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g))
            lastFlushed = g;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        // Death by signal confirms that the child was cut off in its loop and did not leave
        // through _exit after a failed write.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(lastFlushed, 400);

        eng::clearCapturedLog();
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        EXPECT_TRUE(filesWith(".damaged-").empty());
        // Picking up the commits a killed process left in the WAL is ordinary work for open, so it
        // must not log anything.
        EXPECT_TRUE(logLinesWith("KeyValueStore").empty());
        for (int k = 0; k <= lastFlushed; ++k)
            for (int m = 0; m < groupSize; ++m)
                ASSERT_EQ(store.getInt(groupKey(k, m), -1), k * 10 + m) << "group " << k << " member " << m;
        // Groups written after the last report are all there or not there at all.
        const size_t count = store.dump().size();
        // With groups of three, a remainder of 1 or 2 would mean that a group was torn. The child
        // may have run on past the last number the parent read, so these later groups can exist.
        EXPECT_EQ(count % static_cast<size_t>(groupSize), 0u);
    }
}

}  // namespace

// What a crash would leave: the file and its WAL copied aside and read by a second connection.
std::map<std::string, int> onDiskNow(const fs::path& file, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path copy = scratch / "crashed.db";
    fs::copy_file(file, copy);
    // The WAL may not exist, and then the copied main file is the whole state; the error code
    // keeps that from throwing.
    std::error_code ec;
    fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);
    std::map<std::string, int> out;
    sqlite3* db = nullptr;
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        // The statement must be finalized before the connection is closed, because sqlite3_close
        // refuses while one is open. If prepare failed, st is null, which sqlite3_finalize
        // accepts, and the map stays empty.
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a connection even when opening fails, so the close is outside the
    // check.
    sqlite3_close(db);
    return out;
}

// A frame's flushes (a purchase: the coins, then the item) reach the file only at the batch's
// end, and then all of them; outside a batch a flush is on disk at once.
TEST_F(KeyValueStoreTest, FlushesInABatchAreOnDiskTogetherOnlyAtItsEnd) {
    using Disk = std::map<std::string, int>;
    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("COIN_STORE", 5000);
    store.flush();
    const fs::path scratch = dir_ / "crash";
    EXPECT_EQ(onDiskNow(file(), scratch), (Disk{{"COIN_STORE", 5000}}));

    struct Step {
        const char* what;
        std::function<void()> run;
        Disk disk;  // what a crash right after the step leaves
    };
    const Disk before{{"COIN_STORE", 5000}};
    const Disk bought{{"COIN_STORE", 2500}, {"Dress_unlock_1_1_3", 1}};
    // The steps build on one another in one store, so their order matters. The inner endBatch
    // commits nothing; only the outermost one does. It then writes what was flushed, the coins and
    // the item, while the trophy count set without a flush stays pending until the last step.
    const Step steps[] = {
        {"the frame begins", [&] { store.beginBatch(); }, before},
        {"the coins are flushed",
         [&] {
             store.setInt("COIN_STORE", 2500);
             store.flush();
         },
         before},
        {"an inner batch flushes the item",
         [&] {
             store.beginBatch();
             store.setInt("Dress_unlock_1_1_3", 1);
             store.flush();
             store.endBatch();
         },
         before},
        {"a write without a flush", [&] { store.setInt("TROPHY_STORE", 12); }, before},
        {"the frame ends", [&] { store.endBatch(); }, bought},
        {"the unflushed write is flushed outside a frame", [&] { store.flush(); },
         Disk{{"COIN_STORE", 2500}, {"Dress_unlock_1_1_3", 1}, {"TROPHY_STORE", 12}}},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(onDiskNow(file(), scratch), step.disk) << "after " << step.what;
    }
    EXPECT_EQ(store.pendingWrites(), 0u);
}

// A batch still open when the store closes (the program ending mid-frame) is committed by it.
TEST_F(KeyValueStoreTest, ABatchLeftOpenIsCommittedAtClose) {
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        store.beginBatch();
        store.setInt("COIN_STORE", 2500);
        store.flush();
        store.setInt("Top_unlock_1_1_3", 1);
        store.flush();
        // Both writes were flushed, but inside a batch they still count as pending until the
        // commit.
        EXPECT_EQ(store.pendingWrites(), 2u);
    }
    eng::KeyValueStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.getInt("COIN_STORE"), 2500);
    EXPECT_EQ(again.getInt("Top_unlock_1_1_3"), 1);
}

TEST_F(KeyValueStoreTest, TheFlushObserverHearsEachKeyAFlushMadeDurableInKeyOrder) {
    for (bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "file" : "memory");
        eng::KeyValueStore store;
        if (onDisk)
            ASSERT_TRUE(store.open(file("observed.db")));
        else
            store.openInMemory();
        std::vector<std::string> heard;
        // The third argument tells whether the flush reached a file: true in the pass on disk,
        // false in the pass in memory. The observer is called in both.
        store.setFlushObserver([&](const std::string& key, const std::string& value, bool kept) {
            EXPECT_EQ(kept, onDisk) << key;
            heard.push_back(key + " = " + value);
        });
        store.setInt("COIN_STORE", 2500);
        store.setBool("First_Time_Hint", true);
        store.setFloat("Trophy_Progress", 33.f);
        EXPECT_TRUE(heard.empty());  // writes are not heard until they are flushed
        store.flush();
        EXPECT_EQ(heard, (std::vector<std::string>{"COIN_STORE = 2500", "First_Time_Hint = true",
                                                   "Trophy_Progress = 33"}));
        heard.clear();
        store.setInt("COIN_STORE", 2500);  // unchanged: nothing to flush
        store.flush();
        EXPECT_TRUE(heard.empty());
        store.remove("Trophy_Progress");
        store.flush();
        // A removal is heard as well, with an empty string in place of the value.
        EXPECT_EQ(heard, (std::vector<std::string>{"Trophy_Progress = "}));
        // In a batch a flush is heard at the batch's commit, with the value it flushed.
        heard.clear();
        store.beginBatch();
        store.setInt("COIN_STORE", 0);
        store.flush();
        store.setBool("Item", true);
        store.flush();
        store.setInt("COIN_STORE", 7);  // not flushed: neither committed nor heard
        EXPECT_TRUE(heard.empty());
        store.endBatch();
        EXPECT_EQ(heard, (std::vector<std::string>{"COIN_STORE = 0", "Item = true"}));
        // The observer refers to heard, which is declared after the store and so destroyed before
        // it; it must be detached while both exist. The flush that follows writes the pending 7,
        // and the unchanged count shows that nobody is told.
        store.setFlushObserver(nullptr);
        store.flush();
        EXPECT_EQ(heard.size(), 2u);
    }
}
