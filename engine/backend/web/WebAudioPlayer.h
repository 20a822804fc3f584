// Sound in the browser: WebAudio through the page's one AudioContext. Music loops (or not) on
// its own gain; effects play once through an effects gain and can be stopped by id. Files are
// read from the page's file system and decoded once. Browsers start the context only after a
// tap: the page resumes it on the first one (web/page.js); music started before then begins
// when it does, and effects asked for while it cannot play are dropped.
#pragma once

#include <string>

#include "engine/audio/AudioPlayer.h"

namespace eng {

class WebAudioPlayer : public AudioPlayer {
public:
    WebAudioPlayer();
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
    void pauseAll() override;
    void resumeAll() override;

private:
    bool musicPlaying_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
};

}  // namespace eng
