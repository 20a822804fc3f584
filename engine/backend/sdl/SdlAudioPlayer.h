// The desktop audio player on SDL2_mixer: looping music, one-shot effects on mixer channels
// (ids map to channels), stop one, stop all, music and effects volumes (0..1). MP3 goes through
// the mixer's own decoders. A missing or undecodable file logs one line and plays nothing.
// Effects are decoded whole (PCM at the device's rate, about 176 KB a second); those decoded
// are kept up to kDecodedBytes, the ones played longest ago and not sounding freed first, and
// decoded again when next played. Music streams from its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioPlayer.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudioPlayer : public AudioPlayer {
public:
    // Turns a file name into a path (default: the engine's asset search path, else as given).
    using Resolver = std::function<std::string(const std::string&)>;
    explicit SdlAudioPlayer(Resolver resolve = {});
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    // Opens the sound device; false (and one log line) when there is none.
    bool open();
    bool isOpen() const { return open_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void pauseAll() override;
    void resumeAll() override;

    // Whether the effect with this id is still sounding.
    bool isEffectPlaying(unsigned id) const;

    static constexpr size_t kDecodedBytes = size_t(1) << 20;
    // The bytes of decoded effects held, and how many effects they are.
    size_t decodedBytes() const { return decodedBytes_; }
    size_t decodedEffects() const;

private:
    std::string resolve(const std::string& file) const;
    void reportOnce(const std::string& file, const char* why);
    Mix_Chunk* chunk(const std::string& file);
    // Frees decoded effects other than `keep`, played longest ago first, that no channel is
    // sounding, until they fit kDecodedBytes.
    void trimDecoded(const Mix_Chunk* keep);
    bool isSounding(const Mix_Chunk* c) const;
    int channelOf(unsigned id) const;

    Resolver resolve_;
    bool open_ = false;
    _Mix_Music* music_ = nullptr;
    std::string musicFile_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // null: the file could not be decoded (not retried)
        uint64_t lastPlayed = 0;
    };
    std::unordered_map<std::string, Decoded> chunks_;
    size_t decodedBytes_ = 0;
    uint64_t plays_ = 0;
    std::unordered_set<std::string> reported_;
    std::vector<unsigned> channelOwner_;  // effect id playing on each channel (0: none)
    std::vector<float> channelGain_;
    unsigned nextId_ = 1;
};

}  // namespace eng
