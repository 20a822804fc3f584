// StorageAreaStore (the browser build's store over localStorage), on an in-memory stand-in for
// localStorage that can be made full or unavailable: values survive a reopen (a reload), each
// flush writes synchronously, a damaged value is set aside, and a full or blocked area gives one
// log line while the game plays on in memory.
#include "engine/store/StorageAreaStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using eng::StorageAreaStore;

// localStorage as a map: writes can be made to fail (full), or the whole area unavailable.
class FakeArea : public eng::StorageArea {
public:
    std::map<std::string, std::string> items_;
    bool blocked = false;
    // Writes that still succeed before the area is full (-1: never full).
    int writesLeft = -1;
    // Bytes of keys and values the area takes, as localStorage counts its quota (-1: no limit).
    long quotaBytes = -1;

    long usedBytes() const {
        long n = 0;
        for (const auto& [k, v] : items_) n += static_cast<long>(k.size() + v.size());
        return n;
    }

    bool available(std::string* why) override {
        if (blocked) *why = "SecurityError: access denied";
        return !blocked;
    }
    std::vector<std::pair<std::string, std::string>> items(const std::string& prefix) override {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [k, v] : items_)
            if (k.rfind(prefix, 0) == 0) out.emplace_back(k, v);
        return out;
    }
    bool setItem(const std::string& key, const std::string& value, std::string* error) override {
        auto it = items_.find(key);
        const long grows =
            static_cast<long>(value.size()) -
            (it == items_.end() ? -static_cast<long>(key.size()) : static_cast<long>(it->second.size()));
        if (writesLeft == 0 || (quotaBytes >= 0 && usedBytes() + grows > quotaBytes)) {
            *error = "QuotaExceededError: the quota has been exceeded";
            return false;
        }
        if (writesLeft > 0) --writesLeft;
        items_[key] = value;
        return true;
    }
    bool removeItem(const std::string& key, std::string* error) override {
        items_.erase(key);
        return true;
    }
};

// Counts lines, not occurrences: a line that holds `part` twice still counts once.
int logLinesWith(const std::string& part) {
    const auto lines = eng::capturedLogLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class StorageAreaStoreTest : public ::testing::Test {
protected:
    // The captured log outlives a single test, so it is emptied first; otherwise the exact line
    // counts below would include earlier tests.
    void SetUp() override { eng::clearCapturedLog(); }
    // GoogleTest builds a new fixture for each test, so the area starts empty, unblocked and never
    // full. As a fixture member it also outlives the stores in the test bodies, which are given
    // its address.
    FakeArea area;
};

// The inner scope ends the first store before the second one opens, so whatever the second finds
// must have come from the area and not from shared memory.
TEST_F(StorageAreaStoreTest, FlushedValuesSurviveAReopenWithTheirTypes) {
    {
        StorageAreaStore s;
        ASSERT_TRUE(s.open(&area, "rougeline"));
        s.set("SoundOn", true);
        s.set("COIN_STORE", -1234);
        s.set("Trophy_Progress", 0.1f);
        s.flush();
        // The stored text carries its type as a letter before the colon, which is how an int, a
        // bool and a float come back as themselves.
        EXPECT_EQ(area.items_.at("rougeline/COIN_STORE"), "i:-1234");
        s.set("Unflushed", 7);  // close() flushes what is left
    }
    StorageAreaStore again;
    ASSERT_TRUE(again.open(&area, "rougeline"));
    ASSERT_NE(again.find("SoundOn"), nullptr);
    EXPECT_EQ(std::get<bool>(*again.find("SoundOn")), true);
    EXPECT_EQ(std::get<int>(*again.find("COIN_STORE")), -1234);
    // Exact comparison is intended: the float's text has enough digits to restore the same bits.
    EXPECT_EQ(std::get<float>(*again.find("Trophy_Progress")), 0.1f);
    EXPECT_EQ(std::get<int>(*again.find("Unflushed")), 7);
    EXPECT_EQ(again.find("Missing"), nullptr);
}

TEST_F(StorageAreaStoreTest, EachFlushWritesAtOnceAndOnlyUnderItsOwnName) {
    // A neighbour's entry with the same short key; it must neither be read by this store nor be
    // touched by clearAll() below.
    area.items_["other/COIN_STORE"] = "i:5";
    StorageAreaStore s;
    ASSERT_TRUE(s.open(&area, "rougeline"));
    EXPECT_EQ(s.find("COIN_STORE"), nullptr);
    s.set("COIN_STORE", 9);
    EXPECT_EQ(area.items_.count("rougeline/COIN_STORE"), 0u) << "written before the flush";
    EXPECT_EQ(s.pendingWrites(), 1u);
    s.flush();
    EXPECT_EQ(area.items_.at("rougeline/COIN_STORE"), "i:9");
    EXPECT_EQ(s.pendingWrites(), 0u);
    // A removal waits for the flush like a set does, so the area is checked after flush().
    s.remove("COIN_STORE");
    s.flush();
    EXPECT_EQ(area.items_.count("rougeline/COIN_STORE"), 0u);
    s.clearAll();
    EXPECT_EQ(area.items_.at("other/COIN_STORE"), "i:5");
}

TEST_F(StorageAreaStoreTest, ValueTextsReadBackExactly) {
    struct Case {
        StorageAreaStore::Value value;
        const char* text;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. Nine significant digits are enough to tell any two floats apart, hence
    // 0.1f as 0.100000001.
    const Case cases[] = {
        {true, "b:1"},
        {false, "b:0"},
        {0, "i:0"},
        {2147483647, "i:2147483647"},
        {-2147483647 - 1, "i:-2147483648"},
        {0.1f, "f:0.100000001"},
        {-3.5f, "f:-3.5"},
        {1.5e10f, "f:1.50000005e+10"},
        {1e-30f, "f:1e-30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorageAreaStore::encode(c.value), c.text);
        StorageAreaStore::Value back;
        // Fatal on failure, since comparing `back` makes no sense when nothing was decoded.
        ASSERT_TRUE(StorageAreaStore::decode(c.text, &back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
    // Each text breaks one rule: a missing type or value, a bool other than 0 or 1, characters
    // left over after the number, an unknown type letter, or 2147483648, which is one past the
    // largest int.
    for (const char* bad :
         {"", "b:", "b:2", "i:", "i:12x", "i:2147483648", "f:", "f:1.5.2", "x:1", "i1", "true"}) {
        StorageAreaStore::Value v;
        EXPECT_FALSE(StorageAreaStore::decode(bad, &v)) << bad;
    }
}

TEST_F(StorageAreaStoreTest, ADamagedValueIsSetAsideAndReadsAsMissing) {
    area.items_["rougeline/COIN_STORE"] = "i:lots";
    area.items_["rougeline/TROPHY_STORE"] = "i:12";
    StorageAreaStore s;
    ASSERT_TRUE(s.open(&area, "rougeline"));
    EXPECT_EQ(s.find("COIN_STORE"), nullptr);
    EXPECT_EQ(std::get<int>(*s.find("TROPHY_STORE")), 12);
    EXPECT_EQ(area.items_.count("rougeline/COIN_STORE"), 0u);
    // The damaged text is kept unchanged. Its new key starts with "rougeline." and not
    // "rougeline/", so it falls outside the prefix of the store's own values.
    EXPECT_EQ(area.items_.at("rougeline.damaged/COIN_STORE"), "i:lots");
    EXPECT_EQ(logLinesWith("COIN_STORE is damaged"), 1);
}

TEST_F(StorageAreaStoreTest, AFullAreaLogsOnceKeepsPlayingInMemoryAndSavesLater) {
    StorageAreaStore s;
    ASSERT_TRUE(s.open(&area, "rougeline"));
    area.writesLeft = 0;
    // Five failed flushes in a row: the value in memory must keep moving while the log stays at
    // one line.
    for (int i = 1; i <= 5; ++i) {
        s.set("COIN_STORE", i);
        s.flush();
    }
    EXPECT_EQ(std::get<int>(*s.find("COIN_STORE")), 5) << "the game plays on with its values";
    EXPECT_EQ(logLinesWith("saving to the browser's storage failed"), 1);
    EXPECT_EQ(area.items_.count("rougeline/COIN_STORE"), 0u);
    // Room again: the next flush saves what was kept.
    area.writesLeft = -1;
    // Only SoundOn is set here, yet COIN_STORE must be saved too, with the last value 5 and none
    // of the earlier ones: the failed flushes left it pending.
    s.set("SoundOn", false);
    s.flush();
    EXPECT_EQ(area.items_.at("rougeline/COIN_STORE"), "i:5");
    EXPECT_EQ(area.items_.at("rougeline/SoundOn"), "b:0");
    EXPECT_EQ(s.pendingWrites(), 0u);
}

// A commit is whole or nothing: a write refused part-way puts back the items already changed
// (a changed value, a new one, a removed one), and the next flush saves them all.
TEST_F(StorageAreaStoreTest, AWriteThatFailsPartWayPutsBackWhatItChangedAndTriesAgain) {
    area.items_["rougeline/A"] = "i:1";
    area.items_["rougeline/D"] = "i:4";
    StorageAreaStore s;
    ASSERT_TRUE(s.open(&area, "rougeline"));
    s.set("A", 10);
    s.set("B", 2);
    s.set("C", 3);
    s.remove("D");
    area.quotaBytes = area.usedBytes() + 1;  // A grows by one byte; B finds no room
    const auto before = area.items_;
    using Keys = std::vector<std::string>;
    EXPECT_EQ(s.flush(), Keys{}) << "nothing saved";
    EXPECT_EQ(area.items_, before);
    EXPECT_EQ(s.pendingWrites(), 4u);
    EXPECT_EQ(std::get<int>(*s.find("A")), 10) << "the game plays on with its values";
    area.quotaBytes = -1;
    EXPECT_EQ(s.flush(), (Keys{"A", "B", "C", "D"}));
    EXPECT_EQ(area.items_.at("rougeline/A"), "i:10");
    EXPECT_EQ(area.items_.at("rougeline/B"), "i:2");
    EXPECT_EQ(area.items_.at("rougeline/C"), "i:3");
    EXPECT_EQ(area.items_.count("rougeline/D"), 0u);
    EXPECT_EQ(s.pendingWrites(), 0u);
}

// In a batch (one frame) every flush waits for the batch's end, then all of them are one write
// batch; what was written but not flushed stays pending. Batches nest.
TEST_F(StorageAreaStoreTest, FlushesInABatchReachTheAreaTogetherAtItsEnd) {
    StorageAreaStore s;
    ASSERT_TRUE(s.open(&area, "rougeline"));
    using Keys = std::vector<std::string>;
    s.beginBatch();
    s.set("COIN_STORE", 2500);
    EXPECT_EQ(s.flush(), Keys{});
    s.beginBatch();  // a call inside the frame that makes its own batch
    s.set("Item", 1);
    EXPECT_EQ(s.flush(), Keys{});
    EXPECT_EQ(s.endBatch(), Keys{}) << "an inner end commits nothing";
    s.set("Later", 5);  // written, not flushed
    EXPECT_TRUE(area.items_.empty()) << "nothing reaches the area before the frame ends";
    EXPECT_EQ(s.pendingWrites(), 3u);
    EXPECT_EQ(s.endBatch(), (Keys{"COIN_STORE", "Item"}));
    EXPECT_EQ(area.items_.at("rougeline/COIN_STORE"), "i:2500");
    EXPECT_EQ(area.items_.at("rougeline/Item"), "i:1");
    EXPECT_EQ(area.items_.count("rougeline/Later"), 0u);
    EXPECT_EQ(s.pendingWrites(), 1u);
    // A batch left open at close is committed by it.
    s.beginBatch();
    s.flush();
    s.close();
    EXPECT_EQ(area.items_.at("rougeline/Later"), "i:5");
}

TEST_F(StorageAreaStoreTest, AReadOnlyStoreReadsTheAreaAndNeverWritesIt) {
    EXPECT_FALSE(StorageAreaStore::hasSaved(area, "rougeline"));
    area.items_["rougeline/COIN_STORE"] = "i:40";
    EXPECT_TRUE(StorageAreaStore::hasSaved(area, "rougeline"));
    StorageAreaStore s;
    ASSERT_TRUE(s.open(&area, "rougeline"));
    // Switched on after open(), so the saved 40 is loaded before the changes that must stay in
    // memory.
    s.setReadOnly(true);
    s.set("COIN_STORE", 41);
    EXPECT_TRUE(s.flush().empty());
    s.clearAll();
    // In read-only mode clearAll() leaves the value in memory as well, so 41 is still found after
    // it.
    EXPECT_EQ(std::get<int>(*s.find("COIN_STORE")), 41);
    // close() normally flushes what is pending, so the area is checked after it.
    s.close();
    EXPECT_EQ(area.items_.at("rougeline/COIN_STORE"), "i:40");
}

TEST_F(StorageAreaStoreTest, AnUnavailableAreaLogsOnceAndTheStoreWorksInMemory) {
    area.blocked = true;
    StorageAreaStore s;
    // A false result here means "not persistent", not "unusable": the store is open and takes
    // values.
    EXPECT_FALSE(s.open(&area, "rougeline"));
    EXPECT_TRUE(s.isOpen());
    EXPECT_FALSE(s.isPersistent());
    s.set("First_Time", true);
    s.flush();
    s.set("COIN_STORE", 3);
    s.flush();
    EXPECT_EQ(std::get<bool>(*s.find("First_Time")), true);
    // FakeArea's setItem does not look at `blocked`, so a store that still tried to write would
    // leave an entry here and be caught.
    EXPECT_TRUE(area.items_.empty());
    EXPECT_EQ(logLinesWith("storage is unavailable"), 1);
}

}  // namespace
