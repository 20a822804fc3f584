// Pictures of the shared frame loop: a picture that cannot be written (no such folder, a full
// device, a folder in the way) is an error that stops the run with status 1, never a success.
#include "engine/runtime/FrameLoop.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace fs = std::filesystem;

namespace {

// The smallest game the loop can run: one empty scene, launched at once, with nothing to do on
// background or foreground.
struct App : Application {
    bool applicationDidFinishLaunching() override {
        director().setDesignResolutionSize(640, 1136);
        director().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A renderer whose frames are 4 x 2 pixels of one colour.
struct ReadableRenderer : Renderer {
    // Fills 4 * 2 * 4 = 32 bytes with 200, so alpha is 200 like the colours. The success test
    // looks for the same size and value in the files it reads back.
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) override {
        width = 4;
        height = 2;
        rgba.assign(4 * 2 * 4, 200);
        return true;
    }
};

class FrameLoopPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // clearing it first drops what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("rougeline_frameloop_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream closes at the end of this statement, so all 20 bytes are on disk
        // before a test measures the file.
        std::ofstream(dir_ / "plain") << "a file, not a folder";
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Result {
        // Starts as neither 0 nor 1, so a result that was never filled in cannot pass either test.
        int status = -1;
        double endedAt = 0.0;
        std::vector<std::string> said;
    };
    // Each call builds a fresh harness and plays at most 2 s of game time. Reported failures are
    // collected in `said`, and `endedAt` tells an early stop from a full run.
    Result run(std::vector<std::pair<double, std::string>> shots, const std::string& sceneDir = "") {
        ReadableRenderer renderer;
        test::HarnessOptions o;
        o.renderer = &renderer;
        test::Harness h(o);
        App app;
        RunOptions opts;
        opts.seconds = 2.0;
        opts.screenshots = std::move(shots);
        FrameHooks hooks;
        hooks.sceneShotDir = sceneDir;
        hooks.sceneShotDelay = 0.1;
        Result r;
        hooks.captureFailed = [&](const std::string& why) { r.said.push_back(why); };
        r.status = runFrameLoop(app, h.platform(), h.engine(), opts, hooks);
        r.endedAt = h.time();
        return r;
    }

    fs::path dir_;
};

TEST_F(FrameLoopPictures, APictureThatCannotBeWrittenStopsTheRunWithStatusOne) {
    struct Case {
        const char* name;
        std::string shot;      // --screenshot-at file ("" = none)
        std::string sceneDir;  // --screenshot-scenes folder ("" = none)
        const char* why;
    };
    // Each row fails for its own reason: `plain` is a file, so it can be neither a parent folder
    // nor the scene folder; /dev/full opens but refuses the data, hence the system's own message;
    // and `dir_` is already a folder.
    const Case cases[] = {
        {"a folder that cannot be made", (dir_ / "plain" / "x.png").string(), "", "cannot write the file"},
        {"a full device", "/dev/full", "", "No space left on device"},
        {"scene pictures into a file", "", (dir_ / "plain").string(), "cannot write the file"},
        {"a folder where the picture goes", dir_.string(), "", "cannot write the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<double, std::string>> shots;
        if (!c.shot.empty()) shots.push_back({0.5, c.shot});
        const Result r = run(shots, c.sceneDir);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.said.size(), 1u);
        EXPECT_NE(r.said[0].find(c.why), std::string::npos) << r.said[0];
        // The timed picture is due at 0.5 s and the scene delay is 0.1 s, so stopping before 1.0 s
        // shows the 2 s limit was not what ended the run.
        EXPECT_LT(r.endedAt, 1.0) << "the run stops at the failed picture";
        EXPECT_EQ(fs::file_size(dir_ / "plain"), 20u) << "what was in the way is untouched";
    }
}

TEST_F(FrameLoopPictures, WrittenPicturesAreWholeAndTheRunSucceeds) {
    // Neither `new` nor `folder` exists yet, so the run has to make both levels.
    const fs::path shot = dir_ / "new" / "folder" / "x.png";
    const Result r = run({{0.5, shot.string()}}, (dir_ / "scenes").string());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.said.empty());
    EXPECT_NEAR(r.endedAt, 2.0, 1e-3);
    for (const fs::path& p : {shot, dir_ / "scenes" / "01-scene.png"}) {
        SCOPED_TRACE(p.string());
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels gives RGBA bytes whatever the file stores. A null result means the
        // file is missing or broken, so it is ruled out before any pixel is read.
        unsigned char* px = stbi_load(p.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(px[0], 200);
        stbi_image_free(px);
    }
}

}  // namespace
