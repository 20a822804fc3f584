// `rougeline store dump` and `store reset` on a real store file.
#include "main/StoreCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "main/Options.h"

namespace {

namespace fs = std::filesystem;

// Runs the store commands in-process against a real store file in a folder of each test's own. A
// test usually fills the store with save(), calls run() with the options and the typed answer,
// then checks the status, the two text streams and what is on disk. The streams hold the text of
// the latest run() only, so a test reads them before it runs the next command. Stores opened by
// the helpers are local objects, gone before a command opens the same file.
class StoreCommand : public ::testing::Test {
public:  // the case table's set-up steps use the folder
    // The process id keeps parallel test processes apart and the test name keeps tests of one
    // process apart. Clearing the folder first matters when a process id comes round again and an
    // earlier run left files behind.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rougeline_store_cmd_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes four keys of three types; the reset tests count on exactly four. Line_Progress_PER
    // goes in before Level_NO_Unlock_%d1, the reverse of their sorted order, so a dump in
    // insertion order would fail the sorting test.
    void save() {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(storeFile(dir.string())));
        store.setInt("COIN_STORE", 2500);
        store.setBool("First_Time", true);
        store.setFloat("Line_Progress_PER", 4.f);
        // The %d is a literal part of the key, nothing is formatted here. The value 0 is a stored
        // value like any other and has its own line in the dump.
        store.setInt("Level_NO_Unlock_%d1", 0);
        store.flush();
    }
    // The answer stands for what the user types; an empty one is input that ends at once. The
    // tests expect status 0 for done or declined, 1 for a store that cannot be read and 2 for a
    // refused key or value.
    int run(Options::Command command, const std::string& answer, bool yes = false,
            const std::string& key = "", const std::string& value = "") {
        Options o;
        o.command = command;
        o.storeKey = key;
        o.storeValue = value;
        o.dataDir = dir.string();
        o.yes = yes;
        std::istringstream in(answer);
        // Without emptying both streams, a check for empty output would see the text of the
        // previous command.
        out.str("");
        err.str("");
        return runStoreCommand(o, in, out, err);
    }
    // Counts through a newly opened store, so a reset is judged by the file and not by its own
    // message.
    size_t keysLeft() {
        eng::KeyValueStore store;
        store.open(storeFile(dir.string()));
        return store.dump().size();
    }

    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(StoreCommand, DumpListsEveryKeySorted) {
    save();
    ASSERT_EQ(run(Options::Command::StoreDump, ""), 0);
    const std::string text = out.str();
    // The newline in the search text pins the whole value: 25001 would not match.
    const auto coin = text.find("COIN_STORE = 2500\n");
    const auto first = text.find("First_Time = true\n");
    const auto level = text.find("Level_NO_Unlock_%d1 = 0\n");
    const auto line = text.find("Line_Progress_PER = 4");
    // npos is the largest size_t, so a missing last line would pass the order checks below as if
    // it came last. Presence has to be settled first.
    ASSERT_NE(coin, std::string::npos) << text;
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(level, std::string::npos) << text;
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_LT(coin, first);
    EXPECT_LT(first, level);
    EXPECT_LT(level, line);
}

TEST_F(StoreCommand, DumpOfAFolderWithoutProgressCreatesNothing) {
    EXPECT_EQ(run(Options::Command::StoreDump, ""), 0);
    EXPECT_EQ(out.str(), "");
    // The notice goes to the error stream, which leaves the dump itself empty for whoever reads
    // it.
    EXPECT_NE(err.str().find("no saved progress"), std::string::npos);
    EXPECT_FALSE(fs::exists(storeFile(dir.string())));
}

TEST_F(StoreCommand, ResetAsksAndOnlyYesDeletes) {
    save();
    // End of input, two forms of no and an unknown word all decline, and declining is still status
    // 0. One save() serves all four rounds because none of them may delete a key.
    for (const char* answer : {"", "n\n", "no\n", "maybe\n"}) {
        ASSERT_EQ(run(Options::Command::StoreReset, answer), 0);
        EXPECT_NE(out.str().find("[y/N]"), std::string::npos);
        EXPECT_NE(out.str().find("Nothing deleted"), std::string::npos) << answer;
        EXPECT_EQ(keysLeft(), 4u) << answer;
    }
    // Blanks around the answer and a capital letter are accepted.
    ASSERT_EQ(run(Options::Command::StoreReset, " Y \n"), 0);
    EXPECT_NE(out.str().find("deleted (4 keys)"), std::string::npos) << out.str();
    EXPECT_EQ(keysLeft(), 0u);
}

TEST_F(StoreCommand, ResetWithYesDoesNotAsk) {
    save();
    // The empty answer would decline if it were asked for, so the deletion can only come from the
    // yes flag.
    ASSERT_EQ(run(Options::Command::StoreReset, "", true), 0);
    EXPECT_EQ(out.str().find("[y/N]"), std::string::npos);
    EXPECT_EQ(keysLeft(), 0u);
}

// Every file in the data folder with its bytes.
std::map<std::string, std::string> folderState(const fs::path& d) {
    std::map<std::string, std::string> out;
    // The iterator does not descend, so a subfolder counts by name only. Keying the map by file
    // name makes two states comparable whatever order the directory lists its entries in.
    for (const auto& e : fs::directory_iterator(d)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] =
            e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
    }
    return out;
}

// A store the commands cannot read is an error for each of them, and the folder stays exactly as it was:
// nothing set aside, no new store, no answer asked for.
TEST_F(StoreCommand, AStoreThatCannotBeReadIsAnErrorAndIsLeftAlone) {
    struct Case {
        const char* name;
        // Takes the fixture by reference. A test body belongs to a derived class, which may not
        // reach protected members through a base reference, hence the public fixture.
        std::function<void(StoreCommand&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"garbage",
         [](StoreCommand& t) { std::ofstream(storeFile(t.dir.string())) << std::string(5000, 'x'); },
         "is damaged"},
        {"cut in half",
         [](StoreCommand& t) {
             {
                 // The inner block destroys the store before the file is cut, so the resize does
                 // not happen under an open store.
                 eng::KeyValueStore store;
                 ASSERT_TRUE(store.open(storeFile(t.dir.string())));
                 for (int i = 0; i < 500; ++i) store.setInt("Top_unlock_" + std::to_string(i), i);
             }
             fs::resize_file(storeFile(t.dir.string()), fs::file_size(storeFile(t.dir.string())) / 2);
         },
         "is damaged"},
        {"a folder in its place", [](StoreCommand& t) { fs::create_directories(storeFile(t.dir.string())); },
         "is not a store file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(*this);
        // One snapshot serves all six runs of a case, three commands with and without yes, so a
        // change made by any of them shows.
        const auto before = folderState(dir);
        for (auto command :
             {Options::Command::StoreDump, Options::Command::StoreReset, Options::Command::StoreSet}) {
            for (bool yes : {false, true}) {
                // COIN_STORE with 7 is a valid pair for the set command, so status 1 comes from
                // the store and not from a refused value, which would give 2.
                EXPECT_EQ(run(command, "n\n", yes, "COIN_STORE", "7"), 1);
                EXPECT_EQ(out.str(), "") << "no keys, no question, no 'Nothing deleted'";
                EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
                EXPECT_EQ(folderState(dir), before);
            }
        }
    }
}

// Looking does not write: a dump leaves the store, its WAL and the folder as they were.
TEST_F(StoreCommand, DumpWritesNothing) {
    save();
    const auto before = folderState(dir);
    ASSERT_EQ(run(Options::Command::StoreDump, ""), 0);
    // Shows that the dump really read the store, as a command that did nothing would also leave
    // the folder unchanged.
    EXPECT_NE(out.str().find("COIN_STORE = 2500"), std::string::npos);
    EXPECT_EQ(folderState(dir), before);
}

}  // namespace

TEST_F(StoreCommand, SetSavesOneKeyTypedAsTheGameReadsIt) {
    struct Case {
        const char* key;
        const char* value;
        int status;
        const char* says;  // the key's line in the dump, or for a refusal what the message names
    };
    // A known key decides the type: 1 is refused for First_Time_Hint but fits
    // Other_Item_unlock_3_5. An unknown key such as Something_Else takes its type from the value.
    // 2147483647 is the largest 32-bit int, and 99999999999, which does not fit, is refused in the
    // same words as text. Numbers come back in short form, 1.0 as 1.
    const Case cases[] = {
        {"COIN_STORE", "5000", 0, "COIN_STORE = 5000"},
        {"COIN_STORE", "0", 0, "COIN_STORE = 0"},
        {"COIN_STORE", "2147483647", 0, "COIN_STORE = 2147483647"},
        {"COIN_STORE", "12.5", 2, "a whole number"},
        {"COIN_STORE", "lots", 2, "a whole number"},
        {"COIN_STORE", "99999999999", 2, "a whole number"},
        {"First_Time_Hint", "true", 0, "First_Time_Hint = true"},
        {"First_Time_Hint", "1", 2, "true or false"},
        {"Trophy_Progress", "33", 0, "Trophy_Progress = 33"},
        {"Trophy_Progress", "99", 0, "Trophy_Progress = 99"},
        {"Line_Progress_PER", "4.5", 0, "Line_Progress_PER = 4.5"},
        {"Line_Progress_PER", "104", 0, "Line_Progress_PER = 104"},
        {"Line_Progress_PER", "nan", 2, "a decimal number"},
        {"First_Time_Hint_%d4", "1.0", 0, "First_Time_Hint_%d4 = 1"},
        {"First_Time_Hint_%d4", "0", 0, "First_Time_Hint_%d4 = 0"},
        {"Other_Item_unlock_3_5", "1", 0, "Other_Item_unlock_3_5 = 1"},
        {"Top_unlock_5_9_10", "0", 0, "Top_unlock_5_9_10 = 0"},
        {"Dress_unlock_2_2_7", "true", 2, "a whole number"},
        {"Level_NO_Unlock_%d3", "1", 0, "Level_NO_Unlock_%d3 = 1"},
        {"Avatar_Name_NO", "2", 0, "Avatar_Name_NO = 2"},
        {"Avatar_Name_NO", "26", 0, "Avatar_Name_NO = 26"},
        {"Something_Else", "2.25", 0, "Something_Else = 2.25"},
        {"Something_Else", "false", 0, "Something_Else = false"},
        // Values the game itself never writes for the key.
        {"COIN_STORE", "-5", 2, "(expected 0 or more)"},
        {"TROPHY_STORE", "-12", 2, "(expected 0 or more)"},
        {"Winner_Generate", "-1", 2, "(expected 0 or more)"},
        {"Level_NO_Unlock_%d3", "2", 2, "(expected 0 or 1)"},
        {"Other_Item_unlock_3_5", "-1", 2, "(expected 0 or 1)"},
        {"Bottom_unlock_3_2_7", "7", 2, "(expected 0 or 1)"},
        {"Avatar_Name_NO", "999", 2, "(expected 2 to 26)"},
        {"Avatar_Name_NO", "1", 2, "(expected 2 to 26)"},
        {"Trophy_Progress", "100", 2, "(expected 0 to 99)"},
        {"Trophy_Progress", "-33", 2, "(expected 0 to 99)"},
        {"Line_Progress_PER", "-4", 2, "(expected 0 or more)"},
        {"First_Time_Hint_%d4", "0.5", 2, "(expected 0 or 1)"},
        // Keys the dump could not show as one line.
        {"COIN_STORE\nFirst_Time", "5", 2, "control character (code 10)"},
        {"COIN\tSTORE", "5", 2, "control character (code 9)"},
        {"COIN_STORE\x7f", "5", 2, "control character (code 127)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // The folder is not created again, so an accepted set has to make it, and a refused one
        // must leave no store file.
        fs::remove_all(dir);
        EXPECT_EQ(run(Options::Command::StoreSet, "", false, c.key, c.value), c.status) << err.str();
        if (c.status != 0) {
            EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
            EXPECT_FALSE(fs::exists(storeFile(dir.string())));
            continue;
        }
        // Checked before the dump below, whose run() replaces this text.
        EXPECT_EQ(out.str(), std::string(c.says) + "\n");
        ASSERT_EQ(run(Options::Command::StoreDump, ""), 0);
        EXPECT_NE(out.str().find(std::string(c.says) + "\n"), std::string::npos) << out.str();
    }
}

// A key of one of the game's forms with numbers the game never uses is not one of its keys: it is
// saved by the look of its value, with the note.
TEST_F(StoreCommand, SetOfAKeyOutsideTheGamesNumbersIsSavedWithTheNote) {
    // The value 5 would be refused for a real unlock key, which takes 0 or 1, so status 0 shows
    // that the range rule is not applied to these. Even %d03 counts as a different key from %d3.
    for (const char* k : {"Level_NO_Unlock_%d9", "Level_NO_Unlock_%d03", "Other_Item_unlock_12_3",
                          "Top_unlock_6_1_0", "First_Time_Hint_%d8"}) {
        SCOPED_TRACE(k);
        fs::remove_all(dir);
        ASSERT_EQ(run(Options::Command::StoreSet, "", false, k, "5"), 0) << err.str();
        EXPECT_NE(err.str().find("the game does not read"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), std::string(k) + " = 5\n");
    }
}

TEST_F(StoreCommand, SetKeepsTheOtherKeys) {
    save();
    ASSERT_EQ(run(Options::Command::StoreSet, "", false, "COIN_STORE", "7"), 0);
    ASSERT_EQ(run(Options::Command::StoreDump, ""), 0);
    // Comparing the whole dump shows that COIN_STORE was replaced, not added twice, and that the
    // other keys kept their types: true has not become 1.
    EXPECT_EQ(out.str(),
              "COIN_STORE = 7\nFirst_Time = true\nLevel_NO_Unlock_%d1 = 0\nLine_Progress_PER = 4\n");
}
