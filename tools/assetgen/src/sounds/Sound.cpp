// Sound synthesis: clicks, whooshes, chimes, sparkles, fanfares, a tick, crowd noise and two
// looping music beds, written as mono 44.1 kHz MP3.
#include "Sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace assetgen {
namespace {

// Builds sound effects as float sample buffers and encodes such buffers to MP3 files. A table maps
// an output name to a recipe; synthesise looks the name up and runs the recipe, which mixes voices
// into a fresh Track and returns its samples. Voices only add to the buffer, so levels can pass
// 1.0 until the recipe normalises as its last step. A Track's random generator is shared by its
// noise voices and by recipes drawing random times or gains, so adding or reordering such calls
// changes the later ones. encodeMp3 is separate and takes finished samples.
constexpr double kPi = 3.14159265358979323846;
// Held as a double so that k / kRate, with k an integer sample index, gives fractional seconds
// rather than an integer division.
constexpr double kRate = kSampleRate;

// Equal temperament anchored at note 69 = 440 Hz; 12 steps double the frequency, so 81 gives 880
// Hz and 60 about 261.6 Hz. Fractional notes work too.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A mono buffer with helpers to add voices at a time; when `loop` is set, writes wrap around so
// tails fold back into the start and the loop joins seamlessly.
struct Track {
    std::vector<float> s;
    bool loop = false;
    // The fixed seed makes a recipe repeat the same noise and jitter on each run; musicBed reseeds
    // it with its own value.
    std::mt19937 rng{1234};

    explicit Track(double seconds, bool looping = false) : s(size_t(seconds * kRate), 0.f), loop(looping) {}

    // Mixes by summing, so overlapping voices need no order among themselves. In a looping track
    // of 100 samples, index 103 lands on 3; in a plain track it is dropped, so a tail running past
    // the end is cut off there.
    void add(size_t i, double v) {
        if (loop) {
            s[i % s.size()] += float(v);
        } else if (i < s.size()) {
            s[i] += float(v);
        }
    }

    // Plucked or bell-like tone with exponential decay and a short attack.
    void tone(double t, double hz, double dur, double gain, double decay, int harmonics = 3,
              double bright = 0.5, double vibrato = 0) {
        size_t start = size_t(t * kRate), n = size_t(dur * kRate);
        double phase = 0;
        for (size_t k = 0; k < n; ++k) {
            double x = k / kRate;
            // Three factors: a 4 ms fade-in and a 20 ms fade-out keep the ends from clicking, and
            // the exponential shapes the body. With decay 5 the level is down to about 37% after
            // 0.2 s.
            double env = std::min(1.0, x / 0.004) * std::exp(-x * decay) * std::min(1.0, (dur - x) / 0.02);
            double f = hz * (1 + vibrato * std::sin(2 * kPi * 5.5 * x));
            // Phase is accumulated rather than computed as f * x, because vibrato changes f from
            // sample to sample and a direct product would bend the pitch wrongly.
            phase += 2 * kPi * f / kRate;
            double v = 0, amp = 1, norm = 0;
            for (int h = 1; h <= harmonics; ++h) {
                v += amp * std::sin(phase * h);
                norm += amp;
                amp *= bright;
            }
            // Dividing by the summed harmonic amplitudes keeps the peak within gain however many
            // harmonics are used: 3 at bright 0.5 give 1 + 0.5 + 0.25 = 1.75. harmonics must be at
            // least 1, or norm stays 0.
            add(start + k, gain * env * v / norm);
        }
    }

    // Sustained soft pad (detuned pair of sines with slow attack and release).
    void pad(double t, double hz, double dur, double gain) {
        size_t start = size_t(t * kRate), n = size_t(dur * kRate);
        for (size_t k = 0; k < n; ++k) {
            double x = k / kRate;
            double env = std::min(1.0, x / 0.35) * std::min(1.0, (dur - x) / 0.4);
            // The second sine runs 0.4% sharp, so the pair drifts in and out of phase and beats
            // slowly, about 1.8 times a second at 440 Hz. The pitch is constant, so phase can come
            // straight from x.
            double v = std::sin(2 * kPi * hz * x) + 0.6 * std::sin(2 * kPi * hz * 1.004 * x + 1.0) +
                       0.25 * std::sin(2 * kPi * hz * 2.0 * x);
            // 1.85 is the sum of the three sine weights, 1 + 0.6 + 0.25, which bounds the result
            // by gain.
            add(start + k, gain * env * v / 1.85);
        }
    }

    // Filtered noise burst; `lowpass` in 0..1 (1 = bright), optional sweep of the filter.
    void noise(double t, double dur, double gain, double lowpass, double attack = 0.002, double decay = 20,
               double sweepTo = -1) {
        size_t start = size_t(t * kRate), n = size_t(dur * kRate);
        std::uniform_real_distribution<double> u(-1, 1);
        double y = 0;
        for (size_t k = 0; k < n; ++k) {
            double x = k / kRate;
            // A negative sweepTo means a fixed filter; otherwise the coefficient moves linearly
            // from lowpass to sweepTo over the burst.
            double a = sweepTo < 0 ? lowpass : lowpass + (sweepTo - lowpass) * (x / dur);
            // One-pole low-pass: y moves a fraction a of the way to each new random value. At a =
            // 1 the noise passes unchanged; smaller values make it darker and also quieter, so
            // gain and lowpass need tuning together.
            y += a * (u(rng) - y);
            double env = std::min(1.0, x / attack) * std::exp(-x * decay) * std::min(1.0, (dur - x) / 0.01);
            add(start + k, gain * env * y);
        }
    }

    // Air whoosh: noise whose brightness and loudness rise then fall.
    void whoosh(double t, double dur, double gain, bool rising) {
        size_t start = size_t(t * kRate), n = size_t(dur * kRate);
        std::uniform_real_distribution<double> u(-1, 1);
        double y = 0, y2 = 0;
        for (size_t k = 0; k < n; ++k) {
            double x = k / double(n);
            // The exponent skews the sine hump: loudness peaks at about 37% of the duration when
            // rising (0.7) and about 61% otherwise (1.4).
            double shape = std::sin(kPi * std::pow(x, rising ? 0.7 : 1.4));
            // The filter opens from 0.02 to 0.27 when rising and closes over the same range
            // otherwise.
            double a = 0.02 + 0.25 * (rising ? x : 1 - x);
            y += a * (u(rng) - y);
            // A second pass through the same filter steepens the treble cut; the factor 3 below
            // makes up for some of the level lost.
            y2 += a * (y - y2);
            add(start + k, gain * shape * shape * y2 * 3);
        }
    }

    // Pitch sweep (chirp) of a sine.
    void sweep(double t, double hz0, double hz1, double dur, double gain) {
        size_t start = size_t(t * kRate), n = size_t(dur * kRate);
        double phase = 0;
        for (size_t k = 0; k < n; ++k) {
            double x = k / double(n);
            // Geometric glide, so equal times cover equal musical intervals: 900 to 420 Hz passes
            // about 615 Hz halfway, not 660. Both frequencies must be above zero.
            double f = hz0 * std::pow(hz1 / hz0, x);
            phase += 2 * kPi * f / kRate;
            // A 5 ms attack, then a straight fall that reaches zero at the end of the sweep.
            double env = std::min(1.0, k / (0.005 * kRate)) * (1 - x);
            add(start + k, gain * env * std::sin(phase));
        }
    }

    void kick(double t, double gain) {
        size_t start = size_t(t * kRate), n = size_t(0.35 * kRate);
        double phase = 0;
        for (size_t k = 0; k < n; ++k) {
            double x = k / kRate;
            // Pitch drops from 155 Hz towards 45 Hz, reaching about 50 Hz after 0.1 s; this fast
            // fall gives the thump. The sine starts near zero, so no attack ramp is used.
            double f = 45 + 110 * std::exp(-x * 30);
            phase += 2 * kPi * f / kRate;
            add(start + k, gain * std::exp(-x * 9) * std::sin(phase));
        }
    }
    // Noise supplies the rattle and a short 190 Hz sine at half the gain supplies the drum body.
    void snare(double t, double gain) {
        noise(t, 0.22, gain, 0.6, 0.001, 18);
        tone(t, 190, 0.12, gain * 0.5, 30, 1);
    }
    void hat(double t, double gain) { noise(t, 0.06, gain, 0.95, 0.0005, 70); }

    // Sparkle: a shower of short high bell tones.
    void sparkle(double t, double dur, double gain, double lowNote, double highNote, bool rising, int count) {
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < count; ++i) {
            // Splits dur into count slots and delays each tone by up to 30% of its slot, so onsets
            // are uneven but stay in order. With count 10, tone 4 falls between 0.40 and 0.43 of
            // dur; rising from 80 to 100, that rounds to note 88 or 89.
            double x = (i + 0.3 * u(rng)) / count;
            double note = rising ? lowNote + (highNote - lowNote) * x : highNote - (highNote - lowNote) * x;
            note = std::round(note);
            // Each tone lasts 0.5 s whatever dur is, so a plain track needs room for t + dur + 0.5
            // s to keep the last tails.
            tone(t + x * dur, midiHz(note), 0.5, gain * (0.6 + 0.4 * u(rng)), 9, 2, 0.3);
        }
    }

    // Scales so the largest absolute sample equals peak. A silent or empty buffer is left alone,
    // which avoids dividing by zero.
    void normalise(double peak = 0.89) {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        if (m > 0) {
            for (float& v : s) v = float(v * peak / m);
        }
    }
    // Soft clip for a warmer mix.
    void saturate() {
        // Maps 1.0 to 1.0, lifts quiet samples by about 1.44 and limits loud ones to about 1.2.
        // Since that can still exceed 1, normalise has to come afterwards; the mix level
        // beforehand sets how hard it is squashed.
        for (float& v : s) v = float(std::tanh(v * 1.2) / std::tanh(1.2));
    }
};

// A looping pop bed: chords (pad + arpeggio), bass and drums over `bars` bars of 4/4.
std::vector<float> musicBed(double bpm, int bars, const std::vector<std::array<int, 4>>& chords, bool bouncy,
                            unsigned seed) {
    double beat = 60.0 / bpm, bar = beat * 4;
    // The looping track is exactly bars long, so notes that ring past the last bar are mixed into
    // the first.
    Track tr(bars * bar, true);
    tr.rng.seed(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int b = 0; b < bars; ++b) {
        // Chords repeat in order and must not be empty. Element 0 is the bass root; elements 1 to
        // 3 are the upper voices used by pad, arpeggio and melody.
        const auto& ch = chords[b % chords.size()];
        double t0 = b * bar;
        for (int i = 1; i < 4; ++i) tr.pad(t0, midiHz(ch[i]), bar, 0.05);
        // Bass: root on beats, octave bounce on offbeats.
        for (int q = 0; q < 8; ++q) {
            int note = ch[0] - 12 + ((bouncy && q % 2 == 1) ? 12 : 0);
            tr.tone(t0 + q * beat / 2, midiHz(note), beat / 2 * 0.95, 0.22, 5, 3, 0.4);
        }
        // Arpeggio in sixteenths (bouncy) or eighths.
        int steps = bouncy ? 16 : 8;
        static const int kPattern[8] = {1, 2, 3, 2, 1, 3, 2, 3};
        for (int q = 0; q < steps; ++q) {
            int idx = kPattern[q % 8];
            int note = ch[idx] + 12 + ((q / 8) % 2 ? 12 : 0) * (bouncy ? 0 : 1);
            double dt = bar / steps;
            // Notes last 2.5 steps and so overlap. At 120 bpm with 8 steps, the last one starts at
            // 23.75 s of 24 and its final 0.375 s wraps to the start.
            tr.tone(t0 + q * dt, midiHz(note), dt * 2.5, 0.075, 7, 4, 0.35);
        }
        // Drums.
        for (int q = 0; q < 4; ++q) {
            double tb = t0 + q * beat;
            // Bouncy beds kick on all four beats, the others on the first and third; the snare
            // takes the second and fourth in both.
            if (q % 2 == 0 || bouncy) tr.kick(tb, 0.45);
            if (q % 2 == 1) tr.snare(tb, 0.16);
            tr.hat(tb + beat / 2, 0.06);
            if (bouncy) tr.hat(tb + beat / 4, 0.03), tr.hat(tb + 3 * beat / 4, 0.03);
        }
        // A simple melody on the top voice every other bar.
        if (b % 2 == 1) {
            for (int q = 0; q < 4; ++q) {
                // Adding the bar number shifts the starting voice: bar 1 plays voices 2, 3, 1, 2
                // and bar 3 plays 1, 2, 3, 1, two octaves up.
                int note = ch[1 + (q + b) % 3] + 24;
                tr.tone(t0 + q * beat, midiHz(note), beat * 0.9, 0.06 + 0.02 * u(tr.rng), 4, 2, 0.4, 0.004);
            }
        }
    }
    tr.saturate();
    tr.normalise(0.85);
    return tr.s;
}

using Synth = std::function<std::vector<float>()>;

// Builds the table without rendering anything: each entry is a closure that does its work when
// called. Keys must match the entry names exactly. Recipes size their tracks by hand, so
// lengthening or delaying a voice may need a longer Track.
std::map<std::string, Synth> synths() {
    std::map<std::string, Synth> m;
    m["MainBgSound.mp3"] = [] {
        // C - Am - F - G, 120 bpm, 12 bars = 24 s.
        std::vector<std::array<int, 4>> ch = {
            {48, 60, 64, 67}, {45, 60, 64, 69}, {41, 60, 65, 69}, {43, 59, 62, 67}};
        // Twelve bars are three full passes of the four chords, so the wrap from G back to C
        // sounds like any other repeat. A bar count that is not a multiple of four would break the
        // progression at the seam.
        return musicBed(120, 12, ch, false, 7);
    };
    m["Playarea_bg.mp3"] = [] {
        // F - G - Em - Am, 128 bpm, 12 bars = 22.5 s.
        std::vector<std::array<int, 4>> ch = {
            {41, 65, 69, 72}, {43, 67, 71, 74}, {40, 64, 67, 71}, {45, 64, 69, 72}};
        return musicBed(128, 12, ch, true, 11);
    };
    m["Button_Scale.mp3"] = [] {
        Track t(0.18);
        t.sweep(0, 900, 420, 0.08, 0.7);
        t.tone(0.0, 1320, 0.12, 0.25, 40, 2);
        t.normalise(0.8);
        return t.s;
    };
    m["Tool_Exit.mp3"] = [] {
        Track t(0.12);
        t.tone(0, 1800, 0.05, 0.6, 90, 3, 0.5);
        t.noise(0, 0.03, 0.4, 0.7, 0.0005, 120);
        t.normalise(0.7);
        return t.s;
    };
    m["Avtar_Change_SFX.mp3"] = [] {
        Track t(3.0);
        // The last of the 26 ticks starts at 2.75 s and ends by 2.83 s, inside the 3 s track.
        for (int i = 0; i < 26; ++i) {
            double x = i * 0.11;
            t.tone(x, midiHz(76 + (i % 4) * 2), 0.08, 0.5, 50, 2);
            t.noise(x, 0.03, 0.2, 0.8, 0.0005, 100);
        }
        t.normalise(0.75);
        return t.s;
    };
    m["RAYS_Show.mp3"] = [] {
        Track t(1.6);
        t.sparkle(0, 1.0, 0.35, 72, 96, true, 18);
        t.pad(0, midiHz(72), 1.4, 0.2);
        t.pad(0, midiHz(79), 1.4, 0.15);
        t.normalise(0.8);
        return t.s;
    };
    m["Reward_Popup_Open.mp3"] = [] {
        Track t(1.2);
        t.tone(0, midiHz(79), 0.8, 0.5, 5, 3, 0.3);
        t.tone(0.12, midiHz(84), 1.0, 0.5, 4, 3, 0.3);
        t.sparkle(0.1, 0.5, 0.15, 88, 100, true, 8);
        t.normalise(0.8);
        return t.s;
    };
    m["Sparkle_1.mp3"] = [] {
        Track t(1.0);
        t.sparkle(0, 0.45, 0.4, 80, 100, true, 10);
        t.normalise(0.75);
        return t.s;
    };
    m["Sparkle_2.mp3"] = [] {
        Track t(1.0);
        t.sparkle(0, 0.45, 0.4, 82, 100, false, 10);
        t.normalise(0.75);
        return t.s;
    };
    m["Sparkle_3.mp3"] = [] {
        Track t(1.0);
        t.tone(0, midiHz(96), 0.8, 0.5, 6, 2, 0.2, 0.003);
        t.tone(0.06, midiHz(101), 0.7, 0.4, 7, 2, 0.2);
        t.tone(0.12, midiHz(103), 0.6, 0.35, 8, 2, 0.2);
        t.normalise(0.7);
        return t.s;
    };
    m["Sparkle_4.mp3"] = [] {
        Track t(1.2);
        // The start time grows with pitch, giving a quick upward strum: 0, 0.02, 0.035 and 0.06 s.
        for (int n : {84, 88, 91, 96}) t.tone(0.02 * (n - 84) / 4, midiHz(n), 1.0, 0.3, 4, 2, 0.3, 0.004);
        t.noise(0, 0.6, 0.08, 0.9, 0.05, 5);
        t.normalise(0.7);
        return t.s;
    };
    m["swoosh.mp3"] = [] {
        Track t(0.5);
        t.whoosh(0, 0.45, 0.9, true);
        t.normalise(0.8);
        return t.s;
    };
    m["Avtra_VS_SFX.mp3"] = [] {
        Track t(1.6);
        t.kick(0, 1.0);
        t.noise(0, 0.9, 0.5, 0.3, 0.001, 4);
        for (int n : {55, 59, 62, 67}) t.tone(0.05, midiHz(n), 0.8, 0.22, 3, 6, 0.75, 0.003);
        t.saturate();
        t.normalise(0.85);
        return t.s;
    };
    m["Character_Come.mp3"] = [] {
        Track t(1.3);
        t.whoosh(0, 0.6, 0.8, true);
        t.sparkle(0.45, 0.5, 0.3, 84, 100, true, 9);
        t.normalise(0.8);
        return t.s;
    };
    m["Timer_sfx.mp3"] = [] {
        Track t(0.4);
        t.tone(0, 1000, 0.18, 0.6, 14, 2, 0.3);
        t.noise(0, 0.02, 0.3, 0.9, 0.0005, 150);
        t.normalise(0.75);
        return t.s;
    };
    m["OkTap.mp3"] = [] {
        Track t(0.2);
        t.sweep(0, 700, 1500, 0.09, 0.6);
        t.tone(0.05, 1760, 0.12, 0.2, 30, 2);
        t.normalise(0.7);
        return t.s;
    };
    m["win_won.mp3"] = [] {
        Track t(2.2);
        const int notes[] = {67, 72, 76, 79};
        // Four rising notes at 0, 0.12, 0.24 and 0.36 s lead into the chord, kick and noise that
        // land together at 0.5 s.
        for (int i = 0; i < 4; ++i) t.tone(i * 0.12, midiHz(notes[i]), 0.3, 0.35, 3, 6, 0.7);
        for (int n : {72, 76, 79, 84}) t.tone(0.5, midiHz(n), 1.6, 0.22, 1.6, 6, 0.7, 0.005);
        t.kick(0.5, 0.5);
        t.noise(0.5, 1.5, 0.12, 0.9, 0.01, 2.5);
        t.saturate();
        t.normalise(0.85);
        return t.s;
    };
    m["Cheer_SFX.mp3"] = [] {
        Track t(3.0);
        std::uniform_real_distribution<double> u(0, 1);
        // Crowd: band-limited noise swell plus many short claps and a few "woo" voices.
        t.noise(0, 3.0, 0.35, 0.15, 0.4, 0.6);
        for (int i = 0; i < 90; ++i) t.noise(u(t.rng) * 2.6, 0.04, 0.25 + 0.2 * u(t.rng), 0.7, 0.0005, 90);
        for (int i = 0; i < 6; ++i) {
            // Drawn once and kept, because both ends of the sweep depend on it: the voice rises by
            // a factor of 1.6, about eight semitones, from wherever it starts.
            double hz = 350 + 250 * u(t.rng);
            t.sweep(u(t.rng) * 1.5, hz, hz * 1.6, 0.5, 0.08);
        }
        t.normalise(0.8);
        return t.s;
    };
    m["level_star_01.mp3"] = [] {
        Track t(1.2);
        // Notes climb in groups of three, each group starting two semitones higher: 84, 88, 92,
        // then 86, 90, 94, then 88, 92.
        for (int i = 0; i < 8; ++i)
            t.tone(i * 0.09, midiHz(84 + (i % 3) * 4 + (i / 3) * 2), 0.3, 0.4, 12, 3, 0.4);
        t.normalise(0.75);
        return t.s;
    };
    m["Gift_Open_sfx.mp3"] = [] {
        Track t(1.2);
        // The noise brightens from 0.5 to 0.9 and ends at 0.6 s, just before the kick and burst at
        // 0.62 s.
        t.noise(0, 0.6, 0.4, 0.5, 0.05, 4, 0.9);
        t.kick(0.62, 0.6);
        t.noise(0.62, 0.1, 0.5, 0.8, 0.0005, 40);
        t.sparkle(0.65, 0.4, 0.25, 84, 98, true, 7);
        t.normalise(0.8);
        return t.s;
    };
    m["Gift_Coin_Collect.mp3"] = [] {
        Track t(1.6);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 16; ++i) {
            double x = i * 0.07 + 0.02 * u(t.rng);
            // Cycles of five and three notes run against each other, so the pair of pitches
            // repeats only after 15 coins.
            t.tone(x, midiHz(88 + (i % 5)), 0.25, 0.35, 14, 3, 0.5);
            t.tone(x + 0.03, midiHz(95 + (i % 3)), 0.2, 0.2, 16, 2, 0.4);
        }
        t.normalise(0.75);
        return t.s;
    };
    m["PanelIn.mp3"] = [] {
        Track t(0.4);
        t.whoosh(0, 0.35, 0.8, true);
        t.normalise(0.6);
        return t.s;
    };
    m["PanelOut.mp3"] = [] {
        Track t(0.4);
        t.whoosh(0, 0.35, 0.8, false);
        t.normalise(0.6);
        return t.s;
    };
    return m;
}

}  // namespace

// The table is built on the first call and reused, but the sound is rendered anew each time. An
// unknown name yields an empty vector, which callers must check for.
std::vector<float> synthesise(const Entry& e) {
    static const std::map<std::string, Synth> table = synths();
    auto it = table.find(e.name);
    if (it == table.end()) return {};
    return it->second();
}

// Expects samples within -1 to 1, the range LAME uses for float input. On failure it returns false
// and writes a message through error, which must therefore not be null.
bool encodeMp3(const std::vector<float>& samples, int kbps, const std::string& path, std::string* error) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        *error = "lame_init failed";
        return false;
    }
    lame_set_in_samplerate(gf, kSampleRate);
    // Set explicitly because LAME may otherwise pick a lower output rate to suit the bitrate.
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // Makes the encoder reserve the first frame for the tag that is filled in after the flush.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        *error = "lame_init_params failed";
        return false;
    }
    std::vector<unsigned char> out;
    // LAME's worst-case size for one call, 1.25 * samples + 7200 bytes, here 17440. It is tied to
    // chunk below, so raise both together.
    std::vector<unsigned char> buf(size_t(1.25 * 8192 + 7200));
    const size_t chunk = 8192;
    for (size_t i = 0; i < samples.size(); i += chunk) {
        int n = int(std::min(chunk, samples.size() - i));
        // The right channel may be null because the stream is mono. A result of 0 is normal: the
        // encoder holds samples back until it has a full frame.
        int w =
            lame_encode_buffer_ieee_float(gf, samples.data() + i, nullptr, n, buf.data(), int(buf.size()));
        if (w < 0) {
            lame_close(gf);
            *error = "lame encode failed";
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    }
    // Pushes out the samples still held in the encoder; without this the end of the sound would be
    // missing.
    int w = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (w > 0) out.insert(out.end(), buf.begin(), buf.begin() + w);
    // The gapless (LAME/Xing) tag goes into the first frame the encoder reserved for it.
    std::vector<unsigned char> tag(4096);
    // Has to follow the flush, as the tag records totals for the whole stream, and precede
    // lame_close, which frees the encoder.
    size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
    // Overwrites the reserved bytes in place, so the audio frames after them do not move. A size
    // of 0 means there is no tag to write.
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag.begin(), tag.begin() + long(tagSize), out.begin());
    lame_close(gf);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose writes out buffered data, so its failure counts as a failed write too. It stands
    // first in the condition so that the file is closed even after a short fwrite.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) *error = "short write to " + path;
    return ok;
}

}  // namespace assetgen
