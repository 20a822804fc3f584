// RecordingAudioPlayer: logs every audio call with the game time and forwards to a real player.
#include "engine/audio/AudioPlayer.h"

namespace eng {
namespace {

using Call = RecordingAudioPlayer::Call;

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
    std::lock_guard<std::mutex> lock(mu_);
    calls_.push_back(std::move(c));
}

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPlaying_ = true;
    record(makeCall(Call::Kind::PlayMusic, file, 0.f, 0, loop));
    if (forward_) forward_->playBackgroundMusic(file, loop);
}

void RecordingAudioPlayer::stopBackgroundMusic() {
    musicPlaying_ = false;
    record(makeCall(Call::Kind::StopMusic, music_));
    if (forward_) forward_->stopBackgroundMusic();
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float v) {
    musicVolume_ = v;
    record(makeCall(Call::Kind::MusicVolume, {}, v));
    if (forward_) forward_->setBackgroundMusicVolume(v);
}

unsigned RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    unsigned id = nextId_++;
    record(makeCall(Call::Kind::PlayEffect, file, gain, id, loop));
    if (forward_) forward_->playEffect(file, loop, pitch, pan, gain);
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned id) {
    record(makeCall(Call::Kind::StopEffect, {}, static_cast<float>(id), id));
    if (forward_) forward_->stopEffect(id);
}

void RecordingAudioPlayer::stopAllEffects() {
    record(makeCall(Call::Kind::StopAllEffects));
    if (forward_) forward_->stopAllEffects();
}

void RecordingAudioPlayer::setEffectsVolume(float v) {
    effectsVolume_ = v;
    record(makeCall(Call::Kind::EffectsVolume, {}, v));
    if (forward_) forward_->setEffectsVolume(v);
}

std::vector<RecordingAudioPlayer::Call> RecordingAudioPlayer::calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return calls_;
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
