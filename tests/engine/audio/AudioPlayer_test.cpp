// RecordingAudioPlayer: the call log with game times, effect ids, and forwarding to a real player.
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using Kind = eng::RecordingAudioPlayer::Call::Kind;

// A stand-in for a real player: its own ids (from 500, counting down) and a list of what reached it.
class FakePlayer : public eng::AudioPlayer {
public:
    // One line per call, in order of arrival. Effects note just the file name, so the loop, pitch,
    // pan and gain arguments are not checked through this list.
    std::vector<std::string> got;
    void playBackgroundMusic(const std::string& file, bool loop) override {
        got.push_back("music " + file + (loop ? " loop" : ""));
    }
    void stopBackgroundMusic() override { got.push_back("stop music"); }
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float v) override { got.push_back("music volume " + std::to_string(v)); }
    float getBackgroundMusicVolume() const override { return 0.f; }
    unsigned playEffect(const std::string& file, bool, float, float, float) override {
        got.push_back("effect " + file);
        // Counting down from 500 keeps these ids apart from the recorder's, which count up from 1.
        // A recorder that passed on its own id would leave "stop effect 2" in the list instead of
        // "stop effect 499".
        return next_--;
    }
    void stopEffect(unsigned id) override { got.push_back("stop effect " + std::to_string(id)); }
    void stopAllEffects() override { got.push_back("stop all"); }
    void setEffectsVolume(float v) override { got.push_back("effects volume " + std::to_string(v)); }
    float getEffectsVolume() const override { return 0.f; }
    void pauseAll() override { got.push_back("pause"); }
    void resumeAll() override { got.push_back("resume"); }

private:
    unsigned next_ = 500;
};

TEST(RecordingAudioPlayer, RecordsCallsWithGameTime) {
    eng::RecordingAudioPlayer audio;
    audio.playBackgroundMusic("Menu_BG.mp3", true);  // no clock yet: time 0
    double now = 2.5;
    // The recorder is given the address, so each later assignment to now changes the time stamped
    // on the calls after it, with no further call to setClock().
    audio.setClock(&now);
    audio.setBackgroundMusicVolume(0.17f);
    now = 3.0;
    const unsigned a = audio.playEffect("Button_Scale.mp3", false, 1.f, 0.f, 1.f);
    const unsigned b = audio.playEffect("Coin.mp3", true, 1.f, 0.f, 0.5f);
    audio.stopEffect(a);
    audio.setEffectsVolume(0.001f);
    audio.stopAllEffects();
    now = 4.0;
    audio.stopBackgroundMusic();

    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopping the music clears the playing state but not the name of the last file.
    EXPECT_EQ(audio.currentMusic(), "Menu_BG.mp3");
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.17f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.001f);
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"Button_Scale.mp3", "Coin.mp3"}));

    // The table is the whole log in call order. A stop of an effect carries the id, while a stop
    // of the music carries the file that was playing.
    const auto calls = audio.calls();
    const struct {
        Kind kind;
        const char* file;
        unsigned id;
        bool loop;
        double time;
    } expected[] = {
        {Kind::PlayMusic, "Menu_BG.mp3", 0, true, 0.0},
        {Kind::MusicVolume, "", 0, false, 2.5},
        {Kind::PlayEffect, "Button_Scale.mp3", 1, false, 3.0},
        {Kind::PlayEffect, "Coin.mp3", 2, true, 3.0},
        {Kind::StopEffect, "", 1, false, 3.0},
        {Kind::EffectsVolume, "", 0, false, 3.0},
        {Kind::StopAllEffects, "", 0, false, 3.0},
        {Kind::StopMusic, "Menu_BG.mp3", 0, false, 4.0},
    };
    // Has to be an ASSERT: with a longer log the loop below would read past the end of the table.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].file, expected[i].file);
        EXPECT_EQ(calls[i].id, expected[i].id);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        // Exact comparison works here because the time is copied from now unchanged, and 2.5, 3.0
        // and 4.0 have exact binary forms.
        EXPECT_EQ(calls[i].time, expected[i].time);
    }
    // What value means depends on the kind of call: the volume for a volume call, the gain for an
    // effect, and the stopped id as a float for a stop.
    EXPECT_FLOAT_EQ(calls[1].value, 0.17f);
    EXPECT_FLOAT_EQ(calls[3].value, 0.5f);  // gain
    EXPECT_FLOAT_EQ(calls[4].value, 1.f);   // stopped id

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
    // Clearing empties the log without touching the id counter. Ids 1 and 2 were handed out above,
    // so the next is 3, and an old id never comes to mean a new effect.
    EXPECT_EQ(audio.playEffect("Next.mp3", false, 1.f, 0.f, 1.f), 3u);  // ids keep counting
}

TEST(RecordingAudioPlayer, ForwardsToTheRealPlayerWithItsOwnIds) {
    FakePlayer real;
    eng::RecordingAudioPlayer audio(&real);
    audio.playBackgroundMusic("Play_BG.mp3", true);
    audio.setBackgroundMusicVolume(0.7f);
    const unsigned a = audio.playEffect("a.mp3", false, 1.f, 0.f, 1.f);  // real id 500
    const unsigned b = audio.playEffect("b.mp3", false, 1.f, 0.f, 1.f);  // real id 499
    // The recorder has to translate its own id 2 into the real player's 499. Stopping b before a
    // shows that it looks the id up and does not just take the oldest.
    audio.stopEffect(b);
    audio.stopEffect(b);    // already stopped: not passed on again
    audio.stopEffect(777);  // never played: not passed on
    audio.stopEffect(a);
    audio.pauseAll();
    audio.resumeAll();
    audio.stopAllEffects();
    audio.setEffectsVolume(1.f);
    audio.stopBackgroundMusic();

    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    const std::vector<std::string> expected = {
        "music Play_BG.mp3 loop",
        "music volume " + std::to_string(0.7f),
        "effect a.mp3",
        "effect b.mp3",
        "stop effect 499",
        "stop effect 500",
        "pause",
        "resume",
        "stop all",
        "effects volume " + std::to_string(1.f),
        "stop music",
    };
    EXPECT_EQ(real.got, expected);
    // Thirteen calls were made. The log leaves out pause and resume but holds all four
    // stopEffect() calls, even the two that were not passed on. The real player's list also has
    // eleven entries, but a different eleven.
    EXPECT_EQ(audio.calls().size(), 11u);  // every call is logged, pause and resume aside
}

TEST(RecordingAudioPlayer, LogIsSafeAcrossThreads) {
    eng::RecordingAudioPlayer audio;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread appends to its own inner vector and the outer
    // one never moves. The ids therefore need no lock.
    std::vector<std::vector<unsigned>> ids(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                ids[t].push_back(audio.playEffect("x.mp3", false, 1.f, 0.f, 1.f));
                // Ten times per thread the log is read while the other threads are still appending
                // to it.
                if (i % 50 == 0) (void)audio.calls().size();
            }
        });
    for (auto& th : threads) th.join();
    std::set<unsigned> unique;
    for (const auto& v : ids) unique.insert(v.begin(), v.end());
    // 4 × 500 gives 2000 ids. If they are all different, the smallest is 1 and the largest 2000,
    // then no id was skipped or given out twice.
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(*unique.begin(), 1u);
    EXPECT_EQ(*unique.rbegin(), static_cast<unsigned>(kThreads * kEach));
    // Holds as long as the log's limit is at least 2000, since a smaller one would drop the oldest
    // calls.
    EXPECT_EQ(audio.calls().size(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace

TEST(RecordingAudioPlayer, TheObserverHearsEachCallAsItIsRecorded) {
    eng::RecordingAudioPlayer audio;
    double now = 1.5;
    audio.setClock(&now);
    std::vector<std::string> heard;
    // The entry is already in the log when the observer is called, so the first call sees a size
    // of 1. The time is cut to three characters: 1.500000 becomes 1.5.
    audio.setObserver([&](const eng::RecordingAudioPlayer::Call& c) {
        // Asking the player from inside the observer is fine.
        heard.push_back(c.file + "@" + std::to_string(c.time).substr(0, 3) + "#" +
                        std::to_string(audio.calls().size()));
    });
    audio.playBackgroundMusic("Playarea_bg.mp3", true);
    now = 2.0;
    audio.playEffect("Sparkle_2.mp3", false, 1.f, 0.f, 1.f);
    // Without an observer the third effect is still played, but nothing is added to heard.
    audio.setObserver(nullptr);
    audio.playEffect("Sparkle_3.mp3", false, 1.f, 0.f, 1.f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Playarea_bg.mp3@1.5#1", "Sparkle_2.mp3@2.0#2"}));
}

// The log of a long session stays bounded, newest calls kept; a player that does not record
// keeps nothing while the observer (the trace) still hears every call.
TEST(RecordingAudioPlayer, TheLogIsBoundedAndCanBeSwitchedOff) {
    constexpr size_t kLimit = eng::RecordingAudioPlayer::kCallLogLimit;
    struct Case {
        const char* name;
        bool recording;
        size_t plays;
        size_t kept;
        // Ids start at 1 in a fresh player, so this is one more than the number of dropped calls:
        // 500 over the limit drops ids 1 to 500 and leaves 501 in front. The switched-off row
        // never gets as far as checking it.
        unsigned firstKeptId;
    };
    const Case cases[] = {
        {"under the bound", true, 100, 100, 1},
        {"past the bound", true, kLimit + 500, kLimit, 501},
        {"switched off", false, kLimit + 500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RecordingAudioPlayer audio;
        size_t heard = 0;
        audio.setObserver([&](const eng::RecordingAudioPlayer::Call&) { ++heard; });
        audio.setRecording(c.recording);
        for (size_t i = 0; i < c.plays; ++i) audio.playEffect("Sparkle_1.mp3", false, 1.f, 0.f, 1.f);
        // The observer's count does not depend on the limit or on recording, so it equals the
        // number of plays in each row.
        EXPECT_EQ(heard, c.plays);
        const auto calls = audio.calls();
        ASSERT_EQ(calls.size(), c.kept);
        // An empty log has no front() or back() to look at.
        if (c.kept == 0) continue;
        EXPECT_EQ(calls.front().id, c.firstKeptId);
        EXPECT_EQ(calls.back().id, static_cast<unsigned>(c.plays));
    }
}

TEST(RecordingAudioPlayer, SwitchingTheLogOffDropsWhatItHeld) {
    eng::RecordingAudioPlayer audio;
    EXPECT_TRUE(audio.isRecording());
    audio.playEffect("Sparkle_1.mp3", false, 1.f, 0.f, 1.f);
    // Switching off empties the log at once, and effectsPlayed() with it. Switching on again
    // starts from nothing, so Sparkle_1 does not come back.
    audio.setRecording(false);
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_TRUE(audio.effectsPlayed().empty());
    audio.setRecording(true);
    audio.playEffect("Sparkle_2.mp3", false, 1.f, 0.f, 1.f);
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"Sparkle_2.mp3"}));
}
