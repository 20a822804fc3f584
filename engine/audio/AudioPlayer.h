// The audio player: looping background music by file name, one-shot effects with ids.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    // Returns the effect id (> 0).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f,
                                float pan = 0.f, float gain = 1.f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float getEffectsVolume() const = 0;
    // Called when the application goes to the background / comes back.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

// Keeps a log of the calls (the most recent kCallLogLimit) for tests, and tells an observer of
// each one (the trace): every engine wraps the real player, if any, with it. A program that
// nobody inspects switches the log off, so a session of hours keeps nothing of it.
class RecordingAudioPlayer : public AudioPlayer {
public:
    struct Call {
        enum class Kind {
            PlayMusic,
            StopMusic,
            MusicVolume,
            PlayEffect,
            StopEffect,
            StopAllEffects,
            EffectsVolume
        };
        Kind kind;
        std::string file;
        float value = 0.f;  // volume, or effect id for stops
        unsigned id = 0;    // effect id for plays and stops
        bool loop = false;
        double time = 0.0;  // game time of the call
    };
    // An optional real player to forward to.
    explicit RecordingAudioPlayer(AudioPlayer* forward = nullptr) : forward_(forward) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    // Passed on to the real player; not recorded.
    void pauseAll() override;
    void resumeAll() override;

    // A game hour makes a few thousand calls; this keeps hours of them without growing for ever.
    static constexpr size_t kCallLogLimit = 20000;

    // The recorded calls, oldest first.
    std::vector<Call> calls() const;
    void clearCalls();
    // Whether calls are kept in the log (on at construction). Switching it off drops the log;
    // the observer hears every call either way.
    void setRecording(bool on);
    bool isRecording() const;
    const std::string& currentMusic() const { return music_; }
    // Effects played (file names), in order.
    std::vector<std::string> effectsPlayed() const;
    void setClock(const double* now) { clock_ = now; }
    // Called with every call as it is recorded (null: none).
    void setObserver(std::function<void(const Call&)> observer);

private:
    void record(Call c);
    AudioPlayer* forward_;
    mutable std::mutex mu_;
    std::deque<Call> calls_;  // the last kCallLogLimit calls, while recording
    bool recording_ = true;
    std::string music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
    std::map<unsigned, unsigned> forwardIds_;  // our effect id -> the real player's
    const double* clock_ = nullptr;
    std::function<void(const Call&)> observer_;
};

}  // namespace eng
