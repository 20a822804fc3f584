// The `rougeline` program in a real window under a private virtual X server, with the
// generated asset pack: the loading screen's bar fills over time as the screenshots show, and
// a headless run's screenshot shows the same picture as the window's.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "harness/desktop/Pixels.h"
#include "harness/desktop/XvfbServer.h"

using namespace desktop_test;
namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Rgba at(int x, int y) const { return pixel(rgba, w, x, y); }
};

Picture load(const fs::path& file) {
    Picture p;
    int n = 0;
    if (unsigned char* d = stbi_load(file.c_str(), &p.w, &p.h, &n, 4)) {
        p.rgba.assign(d, d + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(d);
    }
    return p;
}

bool same(Rgba a, Rgba b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(ROUGELINE_ASSET_DIR) / "LD_Progress_Up.png"))
            GTEST_SKIP() << "the asset pack is not built (" << ROUGELINE_ASSET_DIR << ")";
        xvfb_ = std::make_unique<XvfbServer>();
        ASSERT_TRUE(xvfb_->running()) << "Xvfb could not be started";
        dir_ = fs::temp_directory_path() / ("rougeline_program_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // Runs the program with these arguments and a fresh save folder; returns its exit status.
    int run(const std::string& args, const std::string& data) {
        const std::string exe = std::string(ROUGELINE_BINARY_DIR) + "/game/main/rougeline";
        const std::string cmd = "SDL_AUDIODRIVER=dummy '" + exe + "' --seed 7 --data '" +
                                (dir_ / data).string() + "' " + args + " > '" +
                                (dir_ / (data + ".log")).string() + "' 2>&1";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::unique_ptr<XvfbServer> xvfb_;
    fs::path dir_;
};

TEST_F(ProgramTest, TheLoadingBarIsAboutHalfFullAtFiveSecondsAndTheHeadlessPictureMatches) {
    auto shot = [&](const char* t, const char* name) {
        return std::string(" --screenshot-at ") + t + ":'" + (dir_ / name).string() + "'";
    };
    ASSERT_EQ(run("--size 540x960 --seconds 10.6" + shot("0.2", "empty.png") + shot("5", "half.png") +
                      shot("10.5", "full.png"),
                  "window"),
              0);
    ASSERT_EQ(run("--headless --size 540x960 --seconds 5.1" + shot("5", "headless.png"), "headless"), 0);
    const Picture empty = load(dir_ / "empty.png"), half = load(dir_ / "half.png"),
                  full = load(dir_ / "full.png");
    const Picture headless = load(dir_ / "headless.png");
    for (const Picture* p : {&empty, &half, &full, &headless}) {
        ASSERT_EQ(p->w, 540);
        ASSERT_EQ(p->h, 960);
    }

    // Rows through the bar (design y about 100 near the bottom edge): columns where the empty
    // and the full bar differ are the bar; at 5 s each of them looks like one or the other.
    int filled = 0, unfilled = 0, minX = 540, maxX = -1;
    for (float designY : {96.f, 100.f, 104.f}) {
        const int y = static_cast<int>((1136.f - designY) * 960.f / 1136.f);
        for (int x = 0; x < 540; ++x) {
            if (same(empty.at(x, y), full.at(x, y), 20)) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            if (same(half.at(x, y), full.at(x, y)))
                ++filled;
            else if (same(half.at(x, y), empty.at(x, y)))
                ++unfilled;
        }
    }
    ASSERT_GT(maxX - minX, 100) << "the bar is not where the loading screen puts it";
    const double fraction = static_cast<double>(filled) / std::max(1, filled + unfilled);
    EXPECT_GT(fraction, 0.4);
    EXPECT_LT(fraction, 0.6);
    // Filled from the left: the left end is filled, the right end is not.
    const int y = static_cast<int>((1136.f - 100.f) * 960.f / 1136.f);
    EXPECT_TRUE(same(half.at(minX + 3, y), full.at(minX + 3, y)));
    EXPECT_TRUE(same(half.at(maxX - 3, y), empty.at(maxX - 3, y)));

    // The headless picture comes from the same renderer: the same frame, pixel for pixel.
    size_t differing = 0;
    for (size_t i = 0; i < half.rgba.size(); i += 4)
        if (!same({half.rgba[i], half.rgba[i + 1], half.rgba[i + 2], 255},
                  {headless.rgba[i], headless.rgba[i + 1], headless.rgba[i + 2], 255}, 2))
            ++differing;
    EXPECT_LT(differing, half.rgba.size() / 4 / 1000) << "window and headless screenshots differ";
}

}  // namespace

TEST_F(ProgramTest, TheBotReachesThePlaySceneAndThePhotoShowsTheModelAlone) {
    const fs::path photo = dir_ / "look.png";
    // Headless: the bot plays from the loading screen into the guided game's dress-up.
    // No game fits in 60 s, so the bot has not begun one: no styled model to photograph, and a
    // photo asked for and not had fails the run.
    ASSERT_EQ(run("--headless --autoplay --seconds 60 --trace --photo-at 50:'" + photo.string() + "'", "bot"),
              1);
    EXPECT_FALSE(fs::exists(photo));
    ASSERT_EQ(
        run("--headless --autoplay --seconds 130 --trace --photo-at 46:'" + photo.string() + "'", "bot2"), 0);
    const Picture p = load(photo);
    ASSERT_GT(p.w, 0) << "no photo written";
    EXPECT_GT(p.h, 2 * p.w);
    EXPECT_EQ(p.at(0, 0).a, 0);
    EXPECT_EQ(p.at(p.w - 1, p.h - 1).a, 0);
    int opaque = 0;
    for (int y = 0; y < p.h; y += 16) opaque += p.at(p.w / 2, y).a == 255;
    EXPECT_GT(opaque, p.h / 16 / 2) << "the model is solid down its middle";
}
