// WebAudio sound (see the header). The JS side keeps the context, the decoded buffers and the
// playing sources in Module.rlAudio.
#include "engine/backend/web/WebAudioPlayer.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace {

// clang-format off
EM_JS(void, rlAudioInit, (), {
    if (Module.rlAudio) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    const a = { ctx: null, buffers: new Map(), effects: new Map(), music: null, musicToken: 0,
                musicVolume: 1, effectsVolume: 1 };
    Module.rlAudio = a;
    if (!Ctx) return;
    try {
        a.ctx = new Ctx();
        // Music and effects get separate gain nodes, so either volume can change without touching
        // the other or the sources playing.
        a.musicGain = a.ctx.createGain();
        a.musicGain.connect(a.ctx.destination);
        a.effectsGain = a.ctx.createGain();
        a.effectsGain.connect(a.ctx.destination);
    } catch (e) {
        // A null ctx marks sound as unavailable: the play and suspend functions return early on
        // it.
        a.ctx = null;
    }
    // Decodes a file of the page's file system once; calls back with the buffer (or null). With
    // `wait`, a file the page is still downloading is decoded once it arrives (the music of a
    // scene whose part comes in the background joins it then).
    a.buffer = (path, done, wait) => {
        const known = a.buffers.get(path);
        if (known instanceof AudioBuffer) return done(known);
        if (known) return known.push(done);
        const waiting = [done];
        a.buffers.set(path, waiting);
        let bytes;
        try {
            // The waiting list is registered before this read, so a second request for the path
            // joins it instead of decoding the file again.
            bytes = FS.readFile(path);
        } catch (e) {
            // The entry must go before a retry: with it still in the map, the retry would only
            // push its callback onto a list that nobody calls.
            a.buffers.delete(path);
            const arrival = wait && Module.rlWhenAsset ? Module.rlWhenAsset(path) : null;
            if (arrival) {
                // The first retry starts the decode and the others join its new list. Passing
                // false makes a file that still cannot be read end in null instead of another
                // wait.
                arrival.then(() => waiting.forEach((w) => a.buffer(path, w, false)));
                return;
            }
            waiting.forEach((w) => w(null));
            return;
        }
        const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        a.ctx.decodeAudioData(copy).then((buf) => {
            a.buffers.set(path, buf);
            waiting.forEach((w) => w(buf));
        }, () => {
            a.buffers.delete(path);
            waiting.forEach((w) => w(null));
        });
    };
});
// Decoding may finish after the request is out of date, so each request takes a number. If track A
// takes 1 and track B then takes 2, A's late callback finds 1 !== 2 and starts nothing.
EM_JS(void, rlAudioPlayMusic, (const char* file, int loop), {
    const a = Module.rlAudio;
    if (!a.ctx) return;
    const path = UTF8ToString(file);
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
    const token = ++a.musicToken;
    a.buffer(path, (buf) => {
        if (!buf || token !== a.musicToken) return;
        const src = a.ctx.createBufferSource();
        src.buffer = buf;
        src.loop = !!loop;
        src.connect(a.musicGain);
        src.start();
        a.music = src;
    }, true);
});
// 1 when the page is still downloading the part that holds this asset file.
EM_JS(int, rlAssetPending, (const char* file), {
    return Module.rlAssetPending && Module.rlAssetPending(UTF8ToString(file)) ? 1 : 0;
});
// Raising the token also cancels a track that is still decoding or downloading, for which there is
// no source to stop yet.
EM_JS(void, rlAudioStopMusic, (), {
    const a = Module.rlAudio;
    ++a.musicToken;
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
});
EM_JS(void, rlAudioMusicVolume, (float v), {
    const a = Module.rlAudio;
    a.musicVolume = v;
    if (a.musicGain) a.musicGain.gain.value = v;
});
// The id is entered with null before the buffer is asked for, because a decoded buffer calls back
// at once. A stop during decoding deletes the id, and the callback then starts nothing.
EM_JS(void, rlAudioPlayEffect, (int id, const char* file, int loop, float pitch, float pan, float gain), {
    const a = Module.rlAudio;
    if (!a.ctx || a.ctx.state !== "running") return;
    const path = UTF8ToString(file);
    a.effects.set(id, null);
    a.buffer(path, (buf) => {
        if (!buf || !a.effects.has(id)) return;
        const src = a.ctx.createBufferSource();
        src.buffer = buf;
        src.loop = !!loop;
        src.playbackRate.value = pitch > 0 ? pitch : 1;
        let node = src;
        if (gain !== 1) {
            // Optional nodes are chained only when needed: gain 0.5 with pan 0 gives source, gain,
            // effectsGain.
            const g = a.ctx.createGain();
            g.gain.value = gain;
            node.connect(g);
            node = g;
        }
        if (pan !== 0 && a.ctx.createStereoPanner) {
            const p = a.ctx.createStereoPanner();
            p.pan.value = Math.max(-1, Math.min(1, pan));
            node.connect(p);
            node = p;
        }
        node.connect(a.effectsGain);
        src.onended = () => { if (a.effects.get(id) === src) a.effects.delete(id); };
        a.effects.set(id, src);
        src.start();
    });
});
// Deleting the id covers both cases: a playing source is stopped, and one still decoding finds its
// id gone.
EM_JS(void, rlAudioStopEffect, (int id), {
    const a = Module.rlAudio;
    const src = a.effects.get(id);
    a.effects.delete(id);
    if (src) { try { src.stop(); } catch (e) {} }
});
EM_JS(void, rlAudioStopAllEffects, (), {
    const a = Module.rlAudio;
    for (const src of a.effects.values()) { if (src) { try { src.stop(); } catch (e) {} } }
    a.effects.clear();
});
EM_JS(void, rlAudioEffectsVolume, (float v), {
    const a = Module.rlAudio;
    a.effectsVolume = v;
    if (a.effectsGain) a.effectsGain.gain.value = v;
});
// Suspending the context halts music and effects together and keeps their positions. Effects
// requested meanwhile are dropped, as the state is not "running".
EM_JS(void, rlAudioSuspend, (int suspend), {
    const a = Module.rlAudio;
    if (!a.ctx) return;
    a.paused = !!suspend;
    (suspend ? a.ctx.suspend() : a.ctx.resume()).catch(() => {});
});
// clang-format on

std::string pathOf(const std::string& file) {
    if (!eng::Engine::instance()) return file;
    return eng::files().fullPathForFilename(file);
}

}  // namespace

namespace eng {

// The other calls use Module.rlAudio unchecked, so it is set up here; a second player shares the
// existing state.
WebAudioPlayer::WebAudioPlayer() {
    rlAudioInit();
}

void WebAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = pathOf(file);
    // Music still on its way is started when it arrives.
    if (path.empty() && rlAssetPending(file.c_str())) path = "/assets/" + file;
    if (path.empty()) {
        log("web audio: no music file %s", file.c_str());
        musicPlaying_ = false;
        return;
    }
    rlAudioPlayMusic(path.c_str(), loop ? 1 : 0);
    // Set on the request, so it is already true while the file is being decoded or downloaded.
    musicPlaying_ = true;
}

void WebAudioPlayer::stopBackgroundMusic() {
    rlAudioStopMusic();
    musicPlaying_ = false;
}

void WebAudioPlayer::setBackgroundMusicVolume(float v) {
    // Clamped before storing, so the getter reports the volume in use: 1.4 becomes 1.
    musicVolume_ = std::clamp(v, 0.f, 1.f);
    rlAudioMusicVolume(musicVolume_);
}

unsigned WebAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = nextId_++;
    // After the largest unsigned value the counter wraps to 0 and is moved to 1, so 0 is never
    // returned as an id.
    if (nextId_ == 0) nextId_ = 1;
    const std::string path = pathOf(file);
    // An effect whose file is not found still uses up an id; stopping that id later does nothing.
    if (!path.empty()) rlAudioPlayEffect(static_cast<int>(id), path.c_str(), loop ? 1 : 0, pitch, pan, gain);
    return id;
}

void WebAudioPlayer::stopEffect(unsigned id) {
    // The same cast as in playEffect, so ids beyond the int range still match their map keys.
    rlAudioStopEffect(static_cast<int>(id));
}

void WebAudioPlayer::stopAllEffects() {
    rlAudioStopAllEffects();
}

void WebAudioPlayer::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.f, 1.f);
    rlAudioEffectsVolume(effectsVolume_);
}

void WebAudioPlayer::pauseAll() {
    rlAudioSuspend(1);
}

void WebAudioPlayer::resumeAll() {
    rlAudioSuspend(0);
}

}  // namespace eng
