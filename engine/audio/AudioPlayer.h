// The audio player: looping background music by file name, one-shot effects with ids.
#pragma once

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

// Keeps a log of every call: used headless and by tests; desktop wraps a real player with it.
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

    std::vector<Call> calls() const;
    void clearCalls();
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
    std::vector<Call> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
    std::map<unsigned, unsigned> forwardIds_;  // our effect id -> the real player's
    const double* clock_ = nullptr;
    std::function<void(const Call&)> observer_;
};

}  // namespace eng
