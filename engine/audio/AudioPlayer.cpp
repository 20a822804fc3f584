// RecordingAudioPlayer: logs the audio calls with the game time (bounded, and only while
// recording) and passes them on to the real player, if there is one. Effect ids are our own,
// mapped to the real player's.
#include "engine/audio/AudioPlayer.h"

namespace eng {
namespace {

using Call = RecordingAudioPlayer::Call;

// Ids of effects still mapped to the real player; the oldest are forgotten past this (one-shot
// effects are long over by then, and the map must not grow for the whole session).
constexpr size_t kMappedIds = 1024;

Call makeCall(Call::Kind kind, std::string file = {}, float value = 0.f, unsigned id = 0, bool loop = false) {
    Call c;
    c.kind = kind;
    c.file = std::move(file);
    c.value = value;
    c.id = id;
    c.loop = loop;
    return c;
}

}  // namespace

void RecordingAudioPlayer::record(Call c) {
    c.time = clock_ ? *clock_ : 0.0;
    std::function<void(const Call&)> observer;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (recording_) {
            calls_.push_back(c);
            if (calls_.size() > kCallLogLimit) calls_.pop_front();
        }
        observer = observer_;
    }
    // Outside the lock: the observer may ask the player things.
    if (observer) observer(c);
}

void RecordingAudioPlayer::setObserver(std::function<void(const Call&)> observer) {
    std::lock_guard<std::mutex> lock(mu_);
    observer_ = std::move(observer);
}

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        music_ = file;
        musicPlaying_ = true;
    }
    record(makeCall(Call::Kind::PlayMusic, file, 0.f, 0, loop));
    if (forward_) forward_->playBackgroundMusic(file, loop);
}

void RecordingAudioPlayer::stopBackgroundMusic() {
    std::string file;
    {
        std::lock_guard<std::mutex> lock(mu_);
        musicPlaying_ = false;
        file = music_;
    }
    record(makeCall(Call::Kind::StopMusic, file));
    if (forward_) forward_->stopBackgroundMusic();
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float v) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        musicVolume_ = v;
    }
    record(makeCall(Call::Kind::MusicVolume, {}, v));
    if (forward_) forward_->setBackgroundMusicVolume(v);
}

unsigned RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    unsigned id;
    {
        std::lock_guard<std::mutex> lock(mu_);
        id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;  // ids stay > 0 even after wrapping
    }
    record(makeCall(Call::Kind::PlayEffect, file, gain, id, loop));
    if (forward_) {
        const unsigned real = forward_->playEffect(file, loop, pitch, pan, gain);
        std::lock_guard<std::mutex> lock(mu_);
        forwardIds_[id] = real;
        if (forwardIds_.size() > kMappedIds) forwardIds_.erase(forwardIds_.begin());
    }
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned id) {
    record(makeCall(Call::Kind::StopEffect, {}, static_cast<float>(id), id));
    if (!forward_) return;
    unsigned real = 0;
    {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = forwardIds_.find(id);
        if (it == forwardIds_.end()) return;  // never played, or long forgotten: nothing to stop
        real = it->second;
        forwardIds_.erase(it);
    }
    forward_->stopEffect(real);
}

void RecordingAudioPlayer::stopAllEffects() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        forwardIds_.clear();
    }
    record(makeCall(Call::Kind::StopAllEffects));
    if (forward_) forward_->stopAllEffects();
}

void RecordingAudioPlayer::setEffectsVolume(float v) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        effectsVolume_ = v;
    }
    record(makeCall(Call::Kind::EffectsVolume, {}, v));
    if (forward_) forward_->setEffectsVolume(v);
}

void RecordingAudioPlayer::pauseAll() {
    if (forward_) forward_->pauseAll();
}

void RecordingAudioPlayer::resumeAll() {
    if (forward_) forward_->resumeAll();
}

std::vector<RecordingAudioPlayer::Call> RecordingAudioPlayer::calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return {calls_.begin(), calls_.end()};
}

void RecordingAudioPlayer::setRecording(bool on) {
    std::lock_guard<std::mutex> lock(mu_);
    recording_ = on;
    if (!on) calls_.clear();
}

bool RecordingAudioPlayer::isRecording() const {
    std::lock_guard<std::mutex> lock(mu_);
    return recording_;
}

void RecordingAudioPlayer::clearCalls() {
    std::lock_guard<std::mutex> lock(mu_);
    calls_.clear();
}

std::vector<std::string> RecordingAudioPlayer::effectsPlayed() const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == Call::Kind::PlayEffect) out.push_back(c.file);
    return out;
}

}  // namespace eng
