// KeyValueStore and the rights on its file: a store this user may read but not write shows its
// progress and is left unchanged; one it cannot read is left exactly as it is (never set aside);
// each log line names the real cause. And openExisting(), the tools' way in, which never creates,
// moves or repairs anything.
//
// Rights are checked as a user other than the file's owner: run as root, each check forks and
// drops to "nobody", since root may write anything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file in a folder with its size and a digest of its bytes: what "left exactly as it is"
// compares.
std::map<std::string, std::string> folderState(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) {
            out[e.path().filename().string()] = "folder";
            continue;
        }
        const std::string bytes = readAll(e.path());
        out[e.path().filename().string()] = std::to_string(bytes.size()) + " bytes, digest " +
                                            std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

// What a check run as the other user saw: the store's answers and its log lines.
struct Seen {
    bool opened = false;
    bool readOnly = false;
    int coins = -1;
    int trophies = -1;
    size_t keys = 0;
    std::vector<std::string> log;
    bool has(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Opens `file` as a user who does not own it, plays a little (a write and a flush), closes it and
// reports what it saw.
Seen openAsOtherUser(const std::string& file) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        eng::clearCapturedLog();
        std::string report;
        {
            eng::KeyValueStore store;
            const bool opened = store.open(file);
            report += std::to_string(opened) + "\n" + std::to_string(store.isReadOnly()) + "\n" +
                      std::to_string(store.getInt("COIN_STORE", -1)) + "\n" +
                      std::to_string(store.getInt("TROPHY_STORE", -1)) + "\n" +
                      std::to_string(store.dump().size()) + "\n";
            store.setInt("COIN_STORE", 1);
            store.flush();
        }
        for (const auto& l : eng::capturedLogLines()) report += l + "\n";
        const ssize_t n = ::write(fds[1], report.data(), report.size());
        ::_exit(n == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check's process failed: " << status;
    Seen seen;
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    if (lines.size() < 5) return seen;
    seen.opened = lines[0] == "1";
    seen.readOnly = lines[1] == "1";
    seen.coins = std::stoi(lines[2]);
    seen.trophies = std::stoi(lines[3]);
    seen.keys = std::stoul(lines[4]);
    seen.log.assign(lines.begin() + 5, lines.end());
    return seen;
}

class KeyValueStoreAccess : public ::testing::Test {
public:  // the case tables' set-up steps use the folder and its file
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("rougeline_access_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms(0755));
        eng::clearCapturedLog();
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_);
    }
    std::string file() const { return (dir_ / "progress.sqlite").string(); }

    // A store with progress; `walToo` leaves its last commit in the WAL beside it.
    void saveProgress(bool walToo = false) {
        const std::string live = (dir_ / "live.sqlite").string();
        {
            eng::KeyValueStore store;
            ASSERT_TRUE(store.open(live));
            store.setInt("COIN_STORE", 777);
            for (int i = 0; i < 50; ++i) store.setInt("Top_unlock_" + std::to_string(i), i);
            store.flush();
            store.close();
            ASSERT_TRUE(store.open(live));
            store.setInt("TROPHY_STORE", 100);
            store.flush();
            fs::copy_file(live, file());
            if (walToo) fs::copy_file(live + "-wal", file() + "-wal");
        }
        fs::remove(live);
        fs::remove(live + "-wal");
        if (!walToo) {
            // Without the WAL the last commit is lost: write it into the file itself.
            eng::KeyValueStore store;
            ASSERT_TRUE(store.open(file()));
            store.setInt("TROPHY_STORE", 100);
        }
    }
    static bool root() { return ::geteuid() == 0; }
    // The other user owns `p` (only root can give a file away; others own everything they make).
    static void giveToOtherUser(const fs::path& p) {
        if (!root()) return;
        ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    }

    fs::path dir_;
};

// Each case makes the file readable but not writable for the other user, in another way.
TEST_F(KeyValueStoreAccess, AStoreThatCannotBeWrittenShowsItsProgressAndStaysAsItIs) {
    struct Case {
        const char* name;
        bool walToo;
        std::function<void(KeyValueStoreAccess&)> protect;
        const char* cause;  // what the log line names
    };
    const Case cases[] = {
        {"read-only file", false, [](KeyValueStoreAccess& t) { fs::permissions(t.file(), fs::perms(0444)); },
         "progress.sqlite is not writable"},
        {"folder that is not writable", false,
         [](KeyValueStoreAccess& t) {
             giveToOtherUser(t.file());
             fs::permissions(t.dir_, fs::perms(0555));
         },
         "is not writable"},
        // The WAL left by another user (root, say) after a crash: not "in use by another process".
        {"stale WAL of another user", true,
         [](KeyValueStoreAccess& t) {
             giveToOtherUser(t.dir_);
             giveToOtherUser(t.file());
             fs::permissions(t.file() + "-wal", fs::perms(0444));
         },
         "progress.sqlite-wal is not writable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir_, fs::perms(0755));
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        saveProgress(c.walToo);
        c.protect(*this);
        const auto before = folderState(dir_);

        const Seen seen = openAsOtherUser(file());
        EXPECT_TRUE(seen.opened);
        EXPECT_TRUE(seen.readOnly);
        EXPECT_EQ(seen.coins, 777);
        EXPECT_EQ(seen.trophies, 100);  // from the WAL, where it is only there
        EXPECT_EQ(seen.keys, 52u);
        EXPECT_TRUE(seen.has("read-only")) << ::testing::PrintToString(seen.log);
        EXPECT_TRUE(seen.has("changes will not be kept"));
        EXPECT_TRUE(seen.has(c.cause)) << ::testing::PrintToString(seen.log);
        EXPECT_FALSE(seen.has("in use"));
        EXPECT_FALSE(seen.has("damaged"));
        EXPECT_EQ(folderState(dir_), before) << "nothing moved, made or changed";
    }
}

TEST_F(KeyValueStoreAccess, AStoreThatCannotBeReadIsLeftAsItIs) {
    struct Case {
        const char* name;
        bool walToo;
        std::function<void(KeyValueStoreAccess&)> protect;
        const char* cause;
    };
    const Case cases[] = {
        {"file of another user", false,
         [](KeyValueStoreAccess& t) { fs::permissions(t.file(), fs::perms(0)); },
         "progress.sqlite cannot be read"},
        {"WAL of another user", true,
         [](KeyValueStoreAccess& t) {
             giveToOtherUser(t.file());
             fs::permissions(t.file() + "-wal", fs::perms(0));
         },
         "progress.sqlite-wal cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        saveProgress(c.walToo);
        c.protect(*this);
        const auto before = folderState(dir_);

        const Seen seen = openAsOtherUser(file());
        EXPECT_FALSE(seen.opened);
        EXPECT_EQ(seen.keys, 0u);
        EXPECT_TRUE(seen.has(c.cause)) << ::testing::PrintToString(seen.log);
        EXPECT_TRUE(seen.has("left as it is"));
        EXPECT_FALSE(seen.has("damaged"));
        EXPECT_FALSE(seen.has("in use"));
        EXPECT_FALSE(seen.has("not an error"));
        EXPECT_EQ(folderState(dir_), before) << "never set aside";
    }
}

// --- openExisting -------------------------------------------------------------------------------

// A child process holding the store open, as a running game does.
class HeldElsewhere {
public:
    explicit HeldElsewhere(const std::string& file) {
        int ready[2], done[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(done), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            eng::KeyValueStore store;
            store.open(file);
            store.setInt("COIN_STORE", 778);
            store.flush();
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(1);
            (void)!::read(done[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);  // a child that dies early gives end-of-file, not a wait
        ::close(done[0]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the game's process did not start";
        ::close(ready[0]);
        done_ = done[1];
    }
    ~HeldElsewhere() {
        ::close(done_);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }

private:
    pid_t child_ = -1;
    int done_ = -1;
};

TEST_F(KeyValueStoreAccess, OpenExistingReadsWithoutCreatingMovingOrWriting) {
    saveProgress(true);
    const auto before = folderState(dir_);
    {
        eng::KeyValueStore store;
        std::string error;
        ASSERT_TRUE(store.openExisting(file(), eng::KeyValueStore::Access::ReadOnly, &error)) << error;
        EXPECT_EQ(store.getInt("COIN_STORE"), 777);
        EXPECT_EQ(store.getInt("TROPHY_STORE"), 100);
        EXPECT_EQ(store.dump().size(), 52u);
        store.setInt("COIN_STORE", 5);  // stays in memory
        store.flush();
    }
    EXPECT_EQ(folderState(dir_), before) << "no journal, no lock file, no change";
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

TEST_F(KeyValueStoreAccess, OpenExistingRefusesWhatItCannotUseAndTouchesNothing) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStoreAccess&)> make;
        eng::KeyValueStore::Access access;
        const char* error;
    };
    using Access = eng::KeyValueStore::Access;
    const Case cases[] = {
        {"no file", [](KeyValueStoreAccess&) {}, Access::ReadOnly, "there is no store file"},
        {"a folder", [](KeyValueStoreAccess& t) { fs::create_directories(t.file()); }, Access::ReadOnly,
         "is not a store file"},
        {"garbage", [](KeyValueStoreAccess& t) { std::ofstream(t.file()) << std::string(3000, 'x'); },
         Access::ReadOnly, "is damaged"},
        {"damaged store, to be cleared",
         [](KeyValueStoreAccess& t) {
             t.saveProgress();
             fs::resize_file(t.file(), fs::file_size(t.file()) / 2);
         },
         Access::ReadWrite, "is damaged"},
        {"another program's database",
         [](KeyValueStoreAccess& t) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(t.file().c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         Access::ReadOnly, "is not a store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(*this);
        const auto before = folderState(dir_);
        eng::KeyValueStore store;
        std::string error;
        EXPECT_FALSE(store.openExisting(file(), c.access, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(store.dump().empty());
        store.close();
        EXPECT_EQ(folderState(dir_), before);
    }
}

TEST_F(KeyValueStoreAccess, OpenExistingSaysWhenTheGameHasTheStore) {
    saveProgress();
    HeldElsewhere game(file());
    for (auto access : {eng::KeyValueStore::Access::ReadOnly, eng::KeyValueStore::Access::ReadWrite}) {
        eng::KeyValueStore store;
        std::string error;
        EXPECT_FALSE(store.openExisting(file(), access, &error));
        EXPECT_NE(error.find("in use by another process"), std::string::npos) << error;
    }
}

}  // namespace
