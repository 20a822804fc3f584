// The SDL2_mixer player on SDL's dummy sound device: music and effects start and stop, ids
// reach the right channel, volumes reach the mixer, MP3 decodes, missing files log once.
#include "engine/backend/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of a tone lasting `seconds`.
void writeWav(const fs::path& file, double seconds) {
    const int rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory, which is the little-endian order WAV asks for when
    // the host is little-endian too.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus the data. Five
    // seconds make 110250 samples, so 220500 bytes of data and a size of 220536.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample. With mono 16-bit sound a frame is 2 bytes, hence
    // rate * 2.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The sample goes through int16_t first because converting a negative double straight to an
    // unsigned type is undefined. The peak of 8000 is about a quarter of full scale.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before open(), since SDL reads the driver name when its audio starts. The
        // dummy driver lets the tests run on a machine without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("rougeline_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        writeWav(dir_ / "long.wav", 5.0);
        writeWav(dir_ / "other.wav", 5.0);
        // Turns a bare file name into a path inside dir_. The lookup is made at the time of the
        // call, so files that a test writes later, such as third.wav, are found as well.
        player_ = std::make_unique<SdlAudioPlayer>([this](const std::string& f) {
            const fs::path p = dir_ / f;
            return fs::exists(p) ? p.string() : std::string();
        });
        ASSERT_TRUE(player_->open()) << SDL_GetError();
    }
    void TearDown() override {
        // The player is destroyed before the folder its files came from. The error_code overload
        // keeps a failed removal from throwing.
        player_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::unique_ptr<SdlAudioPlayer> player_;
};

TEST_F(AudioTest, EffectsPlayAndStopByTheirIds) {
    // The tones last 5 s, far longer than the test, so a sound that is reported as not playing was
    // stopped and did not just run out.
    const unsigned a = player_->playEffect("long.wav");
    const unsigned b = player_->playEffect("other.wav");
    EXPECT_NE(a, b);
    EXPECT_TRUE(player_->isEffectPlaying(a));
    EXPECT_TRUE(player_->isEffectPlaying(b));
    player_->stopEffect(a);
    EXPECT_FALSE(player_->isEffectPlaying(a));
    EXPECT_TRUE(player_->isEffectPlaying(b)) << "stopping one effect leaves the others";
    player_->stopEffect(a);  // stopping twice, or an unknown id, does nothing
    player_->stopEffect(12345);
    EXPECT_TRUE(player_->isEffectPlaying(b));
    player_->playEffect("long.wav");
    player_->stopAllEffects();
    EXPECT_FALSE(player_->isEffectPlaying(b));
}

TEST_F(AudioTest, ManyEffectsAtOnceAreAllPlayed) {
    std::vector<unsigned> ids;
    // SDL_mixer starts out with 8 channels, so 40 sounds at once need the player to have made room
    // for more.
    for (int i = 0; i < 40; ++i) ids.push_back(player_->playEffect("long.wav"));
    for (unsigned id : ids) EXPECT_TRUE(player_->isEffectPlaying(id)) << id;
}

TEST_F(AudioTest, DecodedEffectsStayWithinTheirBudgetExceptWhileSounding) {
    writeWav(dir_ / "third.wav", 5.0);
    const unsigned a = player_->playEffect("long.wav");
    // The rest of the test leans on this: if one effect takes more than half the budget, two of
    // them always exceed it.
    ASSERT_GT(player_->decodedBytes(), SdlAudioPlayer::kDecodedBytes / 2) << "each effect takes over half";
    const unsigned b = player_->playEffect("other.wav");
    // Over the budget, but both are sounding: neither is cut off.
    EXPECT_EQ(player_->decodedEffects(), 2u);
    EXPECT_TRUE(player_->isEffectPlaying(a));
    EXPECT_TRUE(player_->isEffectPlaying(b));
    player_->stopEffect(a);
    // Decoding a third effect calls for room. The first is silent and may go, while the second is
    // still sounding, which leaves the second and third: two decoded effects.
    const unsigned c = player_->playEffect("third.wav");
    // The silent one played longest ago goes; the one still sounding stays.
    EXPECT_TRUE(player_->isEffectPlaying(b));
    EXPECT_TRUE(player_->isEffectPlaying(c));
    EXPECT_EQ(player_->decodedEffects(), 2u);
    player_->stopAllEffects();
    const unsigned again = player_->playEffect("long.wav");
    EXPECT_TRUE(player_->isEffectPlaying(again)) << "a freed effect is decoded again when played";
    // With everything silent the budget applies in full. Two effects never fit together, so just
    // the one now playing remains.
    EXPECT_EQ(player_->decodedEffects(), 1u);
    EXPECT_LE(player_->decodedBytes(), SdlAudioPlayer::kDecodedBytes);
}

TEST_F(AudioTest, MusicLoopsUntilStopped) {
    player_->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
    player_->stopBackgroundMusic();
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, VolumesReachTheMixer) {
    player_->setBackgroundMusicVolume(0.17f);
    // An argument of -1 asks for the volume without changing it. SDL_mixer counts from 0 to 128,
    // and 0.17 × 128 = 21.76, so 22 shows that the value is rounded and not cut off.
    EXPECT_EQ(Mix_VolumeMusic(-1), 22);
    const unsigned id = player_->playEffect("long.wav");
    ASSERT_TRUE(player_->isEffectPlaying(id));
    player_->setEffectsVolume(0.5f);
    int playing = -1;
    // The player hands out its own ids and not mixer channels, so the channel is found by looking
    // for the one that is playing. Here too -1 only asks for the number of channels.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) playing = ch;
    ASSERT_GE(playing, 0);
    // The effect was started before the volume was set, so the change has to reach channels that
    // are already sounding: 0.5 × 128 = 64.
    EXPECT_EQ(Mix_Volume(playing, -1), 64);
    player_->setEffectsVolume(7.f);  // out of range: clamped
    EXPECT_FLOAT_EQ(player_->getEffectsVolume(), 1.f);
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, Mp3FilesPlay) {
    const fs::path mp3 = dir_ / "tone.mp3";
    const std::string cmd =
        "lame --quiet '" + (dir_ / "long.wav").string() + "' '" + mp3.string() + "' 2>/dev/null";
    // The MP3 is made on the spot with the lame command-line encoder. Where that is missing the
    // test is skipped and not failed.
    if (std::system(cmd.c_str()) != 0 || !fs::exists(mp3)) GTEST_SKIP() << "lame is not installed";
    const unsigned id = player_->playEffect("tone.mp3");
    EXPECT_TRUE(player_->isEffectPlaying(id));
    player_->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, AMissingFileLogsOneLineAndPlaysNothing) {
    clearCapturedLog();
    const unsigned id = player_->playEffect("nowhere.mp3");
    // An id comes back even when nothing can be played, so a caller cannot tell a failure from the
    // id; isEffectPlaying() tells it.
    EXPECT_GT(id, 0u);
    EXPECT_FALSE(player_->isEffectPlaying(id));
    player_->playEffect("nowhere.mp3");
    player_->playBackgroundMusic("nowhere.mp3", true);
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
    int lines = 0;
    for (const std::string& l : capturedLogLines())
        if (l.find("nowhere.mp3") != std::string::npos) ++lines;
    // Three attempts, two as an effect and one as music, share a single line, so the player
    // remembers the missing name across both kinds of playback.
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioTest, AFileThatIsNotSoundLogsAndPlaysNothing) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the player opens it. The lookup finds the file, and it is the decoding that fails.
    std::ofstream(dir_ / "junk.mp3") << "this is not an mp3";
    clearCapturedLog();
    const unsigned id = player_->playEffect("junk.mp3");
    EXPECT_FALSE(player_->isEffectPlaying(id));
    bool logged = false;
    for (const std::string& l : capturedLogLines())
        logged = logged || l.find("junk.mp3") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
