// `rougeline store dump` and `store reset` on a real store file.
#include "main/StoreCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "main/Options.h"

namespace {

namespace fs = std::filesystem;

class StoreCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rougeline_store_cmd_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void save() {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(storeFile(dir.string())));
        store.setInt("COIN_STORE", 2500);
        store.setBool("First_Time", true);
        store.setFloat("Line_Progress_PER", 4.f);
        store.setInt("Level_NO_Unlock_%d1", 0);
        store.flush();
    }
    int run(Options::Command command, const std::string& answer, bool yes = false,
            const std::string& key = "", const std::string& value = "") {
        Options o;
        o.command = command;
        o.storeKey = key;
        o.storeValue = value;
        o.dataDir = dir.string();
        o.yes = yes;
        std::istringstream in(answer);
        out.str("");
        err.str("");
        return runStoreCommand(o, in, out, err);
    }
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
    const auto coin = text.find("COIN_STORE = 2500\n");
    const auto first = text.find("First_Time = true\n");
    const auto level = text.find("Level_NO_Unlock_%d1 = 0\n");
    const auto line = text.find("Line_Progress_PER = 4");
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
    EXPECT_NE(err.str().find("no saved progress"), std::string::npos);
    EXPECT_FALSE(fs::exists(storeFile(dir.string())));
}

TEST_F(StoreCommand, ResetAsksAndOnlyYesDeletes) {
    save();
    for (const char* answer : {"", "n\n", "no\n", "maybe\n"}) {
        ASSERT_EQ(run(Options::Command::StoreReset, answer), 0);
        EXPECT_NE(out.str().find("[y/N]"), std::string::npos);
        EXPECT_NE(out.str().find("Nothing deleted"), std::string::npos) << answer;
        EXPECT_EQ(keysLeft(), 4u) << answer;
    }
    ASSERT_EQ(run(Options::Command::StoreReset, " Y \n"), 0);
    EXPECT_NE(out.str().find("deleted (4 keys)"), std::string::npos) << out.str();
    EXPECT_EQ(keysLeft(), 0u);
}

TEST_F(StoreCommand, ResetWithYesDoesNotAsk) {
    save();
    ASSERT_EQ(run(Options::Command::StoreReset, "", true), 0);
    EXPECT_EQ(out.str().find("[y/N]"), std::string::npos);
    EXPECT_EQ(keysLeft(), 0u);
}

}  // namespace

TEST_F(StoreCommand, SetSavesOneKeyTypedAsTheGameReadsIt) {
    struct Case {
        const char* key;
        const char* value;
        int status;
        const char* shown;  // the key's line in the dump, or "" when nothing is saved
    };
    const Case cases[] = {
        {"COIN_STORE", "5000", 0, "COIN_STORE = 5000"},
        {"COIN_STORE", "-20", 0, "COIN_STORE = -20"},
        {"COIN_STORE", "12.5", 2, ""},
        {"COIN_STORE", "lots", 2, ""},
        {"COIN_STORE", "99999999999", 2, ""},
        {"First_Time_Hint", "true", 0, "First_Time_Hint = true"},
        {"First_Time_Hint", "1", 2, ""},
        {"Trophy_Progress", "33", 0, "Trophy_Progress = 33"},
        {"Line_Progress_PER", "4.5", 0, "Line_Progress_PER = 4.5"},
        {"Line_Progress_PER", "nan", 2, ""},
        {"First_Time_Hint_%d4", "1.0", 0, "First_Time_Hint_%d4 = 1"},
        {"Other_Item_unlock_3_5", "1", 0, "Other_Item_unlock_3_5 = 1"},
        {"Dress_unlock_2_2_7", "true", 2, ""},
        {"Level_NO_Unlock_%d3", "1", 0, "Level_NO_Unlock_%d3 = 1"},
        {"Something_Else", "2.25", 0, "Something_Else = 2.25"},
        {"Something_Else", "false", 0, "Something_Else = false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        fs::remove_all(dir);
        EXPECT_EQ(run(Options::Command::StoreSet, "", false, c.key, c.value), c.status) << err.str();
        if (c.status != 0) {
            EXPECT_NE(err.str().find("bad value"), std::string::npos) << err.str();
            EXPECT_FALSE(fs::exists(storeFile(dir.string())));
            continue;
        }
        EXPECT_EQ(out.str(), std::string(c.shown) + "\n");
        ASSERT_EQ(run(Options::Command::StoreDump, ""), 0);
        EXPECT_NE(out.str().find(std::string(c.shown) + "\n"), std::string::npos) << out.str();
    }
}

TEST_F(StoreCommand, SetKeepsTheOtherKeys) {
    save();
    ASSERT_EQ(run(Options::Command::StoreSet, "", false, "COIN_STORE", "7"), 0);
    ASSERT_EQ(run(Options::Command::StoreDump, ""), 0);
    EXPECT_EQ(out.str(),
              "COIN_STORE = 7\nFirst_Time = true\nLevel_NO_Unlock_%d1 = 0\nLine_Progress_PER = 4\n");
}
