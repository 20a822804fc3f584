// SDL2_mixer audio player (see SdlAudioPlayer.h).
#include "engine/backend/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/backend/sdl/LeakReports.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace eng {
namespace {

// Clamps first because the mixer takes a negative volume as a query and would set nothing. The
// result runs from 0 to MIX_MAX_VOLUME (128), so 0.5 gives 64.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioPlayer::SdlAudioPlayer(Resolver resolve) : resolve_(std::move(resolve)) {}

SdlAudioPlayer::~SdlAudioPlayer() {
    // Chunks and music are loaded only once open_ is set, and a failed open() undoes its own SDL
    // set-up, so a player that never opened has nothing to release.
    if (!open_) return;
    // Playback stops before the chunks and music are freed, since the mixer reads them while they
    // sound; the frees in turn come before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, d] : chunks_)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioPlayer::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); playing silently", SDL_GetError());
        return false;
    }
    // A missing MP3 decoder is only logged: the device still opens, and formats that do not need
    // the decoder can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) log("audio: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Both tables are indexed by mixer channel, so they take their size from the count the mixer
    // granted.
    const int channels = Mix_AllocateChannels(32);
    channelOwner_.assign(static_cast<size_t>(channels), 0);
    channelGain_.assign(static_cast<size_t>(channels), 1.f);
    // A volume set before the device opened was only stored; it reaches the mixer here. The
    // effects volume needs no such step, as playEffect applies it to each channel.
    Mix_VolumeMusic(mixVolume(musicVolume_));
    open_ = true;
    keepLibrariesForLeakReports();  // the sound backend SDL loaded
    return true;
}

std::string SdlAudioPlayer::resolve(const std::string& file) const {
    if (resolve_) return resolve_(file);
    if (Engine::instance()) return files().fullPathForFilename(file);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

void SdlAudioPlayer::reportOnce(const std::string& file, const char* why) {
    // Keyed by file name alone: a second failure of the same file stays quiet even when its reason
    // differs.
    if (reported_.insert(file).second) log("audio: cannot play %s: %s", file.c_str(), why);
}

Mix_Chunk* SdlAudioPlayer::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) {
        it->second.lastPlayed = ++plays_;
        return it->second.chunk;
    }
    const std::string path = resolve(file);
    Mix_Chunk* c = nullptr;
    if (path.empty())
        reportOnce(file, "file missing");
    else if (!(c = Mix_LoadWAV(path.c_str())))
        reportOnce(file, Mix_GetError());
    chunks_[file] = Decoded{c, ++plays_};  // a failure is remembered too, so it is not retried every play
    if (c) {
        // The new chunk is on no channel yet, so isSounding() would not protect it; passing it as
        // `keep` stops the trim from freeing what is about to be played.
        decodedBytes_ += c->alen;
        trimDecoded(c);
    }
    return c;
}

bool SdlAudioPlayer::isSounding(const Mix_Chunk* c) const {
    // The mixer still names a channel's last chunk after it has ended, hence the Mix_Playing test
    // first. A paused channel counts as playing, so its chunk is kept as well.
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (Mix_Playing(int(ch)) && Mix_GetChunk(int(ch)) == c) return true;
    return false;
}

// With a limit of 1048576 bytes, a silent effect of 600000 and a new one of 500000 make 1100000,
// so the older goes and 500000 remain. The total can stay above the limit when `keep` alone
// exceeds it or the others are sounding.
void SdlAudioPlayer::trimDecoded(const Mix_Chunk* keep) {
    if (decodedBytes_ <= kDecodedBytes) return;
    // The names are copied out so that entries can be erased while walking the list. Failed files
    // hold no bytes and stay in the map, which keeps them from being retried.
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (const auto& [file, d] : chunks_)
        if (d.chunk && d.chunk != keep) byAge.emplace_back(d.lastPlayed, file);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [played, file] : byAge) {
        if (decodedBytes_ <= kDecodedBytes) break;
        auto it = chunks_.find(file);
        if (isSounding(it->second.chunk)) continue;
        decodedBytes_ -= it->second.chunk->alen;
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
}

size_t SdlAudioPlayer::decodedEffects() const {
    size_t n = 0;
    for (const auto& [file, d] : chunks_) n += d.chunk != nullptr;
    return n;
}

void SdlAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // The old track ends even if the new one cannot be loaded; music_ is then null and
    // isBackgroundMusicPlaying() answers false.
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_ = file;
    const std::string path = resolve(file);
    if (path.empty()) {
        reportOnce(file, "file missing");
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        reportOnce(file, Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // For music 1 means play once; Mix_PlayChannel counts extra repeats instead, so playEffect
    // passes 0 for once. In both, -1 loops until halted.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) reportOnce(file, Mix_GetError());
}

void SdlAudioPlayer::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}

bool SdlAudioPlayer::isBackgroundMusicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic() != 0;
}

void SdlAudioPlayer::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.f, 1.f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

unsigned SdlAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // An id is handed out even when nothing sounds, and stopping such an id does nothing. 0 is
    // skipped on wrap-around because it marks a channel without an owner.
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    if (!open_) return id;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: add more rather than drop the sound.
        const int n = Mix_AllocateChannels(static_cast<int>(channelOwner_.size()) * 2);
        channelOwner_.resize(static_cast<size_t>(n), 0);
        channelGain_.resize(static_cast<size_t>(n), 1.f);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0 || static_cast<size_t>(ch) >= channelOwner_.size()) {
        reportOnce(file, Mix_GetError());
        return id;
    }
    // Replacing the old owner means a late stopEffect() for the sound that ended here finds no
    // channel, and so cannot cut off the new one.
    channelOwner_[static_cast<size_t>(ch)] = id;
    channelGain_[static_cast<size_t>(ch)] = std::clamp(gain, 0.f, 1.f);
    Mix_Volume(ch, mixVolume(effectsVolume_ * channelGain_[static_cast<size_t>(ch)]));
    // Pitch is not offered by the mixer; the game always plays at pitch 1.
    (void)pitch;
    // Only the side away from the pan is lowered: 0.5 gives left 128 and right 255, and 0 leaves
    // both at 255.
    const float p = std::clamp(pan, -1.f, 1.f);
    const auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + p)));
    Mix_SetPanning(ch, left, right);
    return id;
}

int SdlAudioPlayer::channelOf(unsigned id) const {
    // Without this test, 0 would match the first channel that has no owner.
    if (id == 0) return -1;
    auto it = std::find(channelOwner_.begin(), channelOwner_.end(), id);
    return it == channelOwner_.end() ? -1 : static_cast<int>(it - channelOwner_.begin());
}

bool SdlAudioPlayer::isEffectPlaying(unsigned id) const {
    const int ch = open_ ? channelOf(id) : -1;
    // A sound that ends by itself leaves its id in channelOwner_, so finding the channel is not
    // enough.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioPlayer::stopEffect(unsigned id) {
    const int ch = open_ ? channelOf(id) : -1;
    if (ch < 0) return;
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
    channelOwner_[static_cast<size_t>(ch)] = 0;
}

void SdlAudioPlayer::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlAudioPlayer::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.f, 1.f);
    if (!open_) return;
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        Mix_Volume(static_cast<int>(ch), mixVolume(effectsVolume_ * channelGain_[ch]));
}

void SdlAudioPlayer::pauseAll() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudioPlayer::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace eng
