// Asset lookup: plain names are found in the search folders in order; names that could reach
// outside them (absolute, or with a ".." part) are refused with one log line each.
#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("rougeline_files_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* d : {"first", "second/sub", "outside"}) fs::create_directories(root_ / d);
        write(root_ / "first" / "a.png", "first a");
        write(root_ / "second" / "a.png", "second a");
        write(root_ / "second" / "sub" / "b.png", "second b");
        write(root_ / "outside" / "secret.txt", "not an asset");
        files_.setSearchPaths({(root_ / "first").string(), (root_ / "second").string()});
        eng::clearCapturedLog();
    }
    void TearDown() override { fs::remove_all(root_); }
    static void write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static size_t logLinesNaming(const std::string& name) {
        size_t n = 0;
        for (const auto& l : eng::capturedLogLines()) n += l.find("\"" + name + "\"") != std::string::npos;
        return n;
    }

    fs::path root_;
    eng::Files files_;
};

TEST_F(FilesTest, PlainNamesAreFoundInSearchOrder) {
    EXPECT_EQ(files_.readText("a.png"), "first a");
    EXPECT_EQ(files_.readText("sub/b.png"), "second b");
    EXPECT_TRUE(files_.isFileExist("sub/b.png"));
    EXPECT_FALSE(files_.isFileExist("missing.png"));
    EXPECT_FALSE(files_.isFileExist("sub"));  // a folder is not a file
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

TEST_F(FilesTest, NamesThatLeaveTheAssetFoldersAreRefused) {
    const std::string outside = (root_ / "outside" / "secret.txt").string();
    const std::string names[] = {
        "../outside/secret.txt",               // up from a search folder
        "sub/../../outside/secret.txt",        // down, then further up
        "../../../../../../../../etc/passwd",  // the particle file of the report
        outside,                               // absolute
        "/etc/passwd",
        "..",
        "sub/../b.png",  // stays inside, but ".." is refused all the same
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(eng::Files::isPlainName(name));
        EXPECT_EQ(files_.fullPathForFilename(name), "");
        EXPECT_FALSE(files_.isFileExist(name));
        EXPECT_FALSE(files_.readBytes(name).has_value());
        EXPECT_FALSE(files_.readText(name).has_value());
        EXPECT_EQ(logLinesNaming(name), 1u) << "refused once, said once";
    }
    for (const char* plain : {"a.png", "sub/b.png", "./a.png", "name..with..dots.png"}) {
        EXPECT_TRUE(eng::Files::isPlainName(plain)) << plain;
    }
}

}  // namespace
