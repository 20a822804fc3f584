// The program end to end: a scripted run from a fresh install through Play and Start reaches the
// versus intro and then the play scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SceneChange {
    std::string name;
    double at;
};

std::string runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

// The "scene NAME at T" lines of a trace.
std::vector<SceneChange> sceneChanges(const std::string& output) {
    std::vector<SceneChange> changes;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string scene, name, at;
        double t = 0.0;
        if (words >> scene >> name >> at >> t && scene == "scene" && at == "at") changes.push_back({name, t});
    }
    return changes;
}

TEST(ProgramTest, ScriptedPlayAndStartReachTheVersusIntroAndThePlayScene) {
    const fs::path program = ROUGELINE_BINARY_DIR "/game/main/rougeline";
    ASSERT_TRUE(fs::exists(program)) << program;
    const fs::path script = fs::path(__FILE__).parent_path() / "play_to_versus.script";
    ASSERT_TRUE(fs::exists(script)) << script;
    const fs::path data = fs::temp_directory_path() / ("rougeline-menus-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    const std::string output = runCommand(program.string() + " --headless --trace --seconds 34 --data " +
                                          data.string() + " --script " + script.string() + " 2>&1");
    fs::remove_all(data);

    const auto changes = sceneChanges(output);
    std::vector<std::string> names;
    for (const auto& c : changes) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Loading_Screen", "LevelScreen", "Categories_Selection",
                                               "Avtar_VS_Screen", "Makeup_Dressup_View"}))
        << output;
    if (changes.size() == 5) {
        EXPECT_NEAR(changes[1].at, 11.0, 0.1);
        // Play at 12 s, then 1 s before the zoom-flip begins.
        EXPECT_NEAR(changes[2].at, 13.0, 0.1);
        // Start at 24 s, then 1.7 s before the roto-zoom begins.
        EXPECT_NEAR(changes[3].at, 25.7, 0.1);
        EXPECT_NEAR(changes[4].at - changes[3].at, 5.0, 0.05);
    }
}

}  // namespace
