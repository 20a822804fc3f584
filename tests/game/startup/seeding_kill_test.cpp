// A run killed between the loading screen's creation and its seeding must not leave the item
// keys unseeded for good: the next start seeds them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Startup_Game.h"

namespace {

using startup_test::Startup_Game;
using startup_test::Temp_Folder;

size_t itemKeys(const eng::KeyValueStore& store) {
    size_t n = 0;
    for (const auto& [k, v] : store.dump()) {
        n += k.find("_unlock_") != std::string::npos && k.rfind("Level_", 0) != 0;
    }
    return n;
}

TEST(SeedingAfterAKill, ARunKilledBeforeTheSeedingSeedsOnTheNextStart) {
    Temp_Folder folder;
    const auto file = folder.path() / "progress.sqlite";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: a first run that gets 0.3 s, then dies without any clean-up. The flush
        // stands for any other write the game makes in that window.
        Startup_Game game(file);
        game.start();
        game.advance(0.3);
        eng::store().flush();
        ::raise(SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was meant to be killed";
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    {
        // What the killed run left: the start-up defaults, and no flag claiming a seeding.
        eng::KeyValueStore left;
        ASSERT_TRUE(left.open(file.string()));
        EXPECT_TRUE(left.getBool("First_Time"));
        EXPECT_FALSE(left.getBool("Unlock_Seeded"));
        EXPECT_EQ(itemKeys(left), 0u);
    }

    Startup_Game again(file);
    again.start();
    again.advance(0.6);
    EXPECT_TRUE(again.store().getBool("Unlock_Seeded"));
    EXPECT_EQ(itemKeys(again.store()), 99u + 3u * 495u);
    EXPECT_EQ(again.store().getInt("Other_Item_unlock_1_3", -1), 0);
    EXPECT_EQ(again.store().getInt("Top_unlock_2_1_4", -1), 1);
    EXPECT_EQ(again.store().getInt("Avatar_Name_NO"), 2);
}

}  // namespace
