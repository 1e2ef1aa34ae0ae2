/*
 * Builds the game's sound effects in memory from sine tones, sawtooth and seeded noise, with no
 * audio files. A recipe function fills a Builder's sample buffer for a given rate and hands it to
 * finish, which sets the loudness, fades one-shots and moves the samples into a SynthClip. Callers
 * reach the recipes by exact name through synthesizeClip, or make the whole set with
 * synthesizeAllClips. synthesizedClipFor maps a free-form clip name to one of the known names by
 * keyword.
 */
#include "engine/sdl/sound_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Deterministic white noise, the same on every run.
class Noise {
public:
    // The state wraps at 32 bits by unsigned arithmetic. Its top 24 bits, which are more random
    // than the low ones in this kind of generator and fit a float exactly, are scaled to -1 up to
    // just under 1.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    // Each recipe makes its own Noise, so a clip comes out the same whatever was generated before
    // it.
    std::uint32_t state_ = 0x1234567u;
};

// Mono sample buffer under construction. Recipes may exceed 1 in it, because finish scales the
// result.
struct Builder {
    int rate;
    std::vector<float> s;
    Builder(int rate, float seconds)
        : rate(rate), s(static_cast<std::size_t>(rate * seconds), 0.0f) {}
    float t(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
    // A bell-like tone from `start` for `length` seconds with an exponential decay.
    void tone(float start, float length, float freq, float gain, float decay,
              float harmonic = 0.3f) {
        const auto from = static_cast<std::size_t>(start * rate);
        // A tone running past the end of the buffer is cut there.
        const auto to = std::min(s.size(), static_cast<std::size_t>((start + length) * rate));
        for (std::size_t i = from; i < to; ++i) {
            const float x = t(i) - start;
            // A 4 ms linear rise, so the tone does not start with a click.
            const float attack = std::min(1.0f, x / 0.004f);
            const float env = attack * std::exp(-x * decay);
            // Added, not assigned, so overlapping tones mix. The overtone sits at three times the
            // base frequency.
            s[i] += gain * env *
                    (std::sin(kTwoPi * freq * x) + harmonic * std::sin(kTwoPi * 3 * freq * x));
        }
    }
    // Scales the loudest sample to peak: with a maximum of 1.6 and a peak of 0.8 every sample is
    // halved. An all-silent buffer is left alone, which avoids dividing by zero.
    void normalize(float peak = 0.8f) {
        float m = 0;
        for (float v : s) m = std::max(m, std::abs(v));
        if (m > 0)
            for (float& v : s) v *= peak / m;
    }
    // Short fades at both ends so a one-shot never starts or stops with a click.
    void fadeEnds(float seconds = 0.003f) {
        // Half the buffer at most, so the two fades cannot overlap in a very short clip. At 48000
        // Hz the default is 144 samples, and the first and last samples become exactly 0.
        const auto n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < n; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(n);
            s[i] *= g;
            s[s.size() - 1 - i] *= g;
        }
    }
};

// Must be the last step of a recipe, as it moves the samples out of the builder. Loops get no
// fade, since that would cause a dip at every repeat.
SynthClip finish(Builder& b, bool loops, float peak = 0.8f) {
    b.normalize(peak);
    if (!loops) b.fadeEnds();
    return SynthClip{b.rate, std::move(b.s), loops};
}

// Two notes about a fourth apart; the second enters at 0.07 s, before the first ends at 0.09 s, so
// there is no gap.
SynthClip coinCollect(int rate) {
    Builder b(rate, 0.4f);
    b.tone(0.0f, 0.09f, 987.8f, 0.6f, 18.0f);
    b.tone(0.07f, 0.33f, 1318.5f, 0.8f, 9.0f);
    return finish(b, false);
}

SynthClip coinTick(int rate) {
    Builder b(rate, 0.06f);
    b.tone(0.0f, 0.06f, 2093.0f, 1.0f, 70.0f, 0.1f);
    return finish(b, false, 0.6f);
}

SynthClip crashHit(int rate) {
    Builder b(rate, 1.0f);
    Noise noise;
    float low = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        low += 0.08f * (noise.next() - low);  // a dull, low-passed crunch
        // The value falls from 105 at the start to about 38.5 after one second, sinking towards
        // 35.
        const float thumpFreq = 70.0f * std::exp(-x * 3.0f) + 35.0f;
        b.s[i] = low * 3.0f * std::exp(-x * 5.0f) +
                 0.9f * std::sin(kTwoPi * thumpFreq * x) * std::exp(-x * 7.0f);
    }
    return finish(b, false, 0.9f);
}

SynthClip closeCallWhoosh(int rate) {
    Builder b(rate, 0.6f);
    Noise noise;
    float lp = 0, bp = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i) / 0.6f;
        // A band of noise that rises and falls in pitch as the vehicle passes.
        const float cutoff = 0.02f + 0.18f * std::sin(x * 3.14159f);
        // Two low-pass stages in a row; their difference below keeps the band between them. The
        // cutoff is a per-sample blend factor, not hertz: 0.02 at both ends and 0.2 midway.
        lp += cutoff * (noise.next() - lp);
        bp += cutoff * (lp - bp);
        const float env = std::sin(x * 3.14159f);
        b.s[i] = (lp - bp) * env * env;
    }
    return finish(b, false, 0.7f);
}

// Four rising notes 0.08 s apart, spanning an octave. Each one lasts to the end of the clip, so
// they ring together as a chord.
SynthClip pickup(int rate) {
    Builder b(rate, 0.5f);
    const std::array<float, 4> notes{1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (std::size_t n = 0; n < notes.size(); ++n)
        b.tone(0.08f * static_cast<float>(n), 0.5f - 0.08f * static_cast<float>(n), notes[n], 0.6f,
               10.0f);
    return finish(b, false);
}

SynthClip buttonClick(int rate) {
    Builder b(rate, 0.07f);
    Noise noise;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        // The noise is just the initial snap: after 10 ms its decay factor is about 0.02, while
        // the tone's is still about 0.4.
        b.s[i] = std::sin(kTwoPi * 1400.0f * x) * std::exp(-x * 90.0f) +
                 0.3f * noise.next() * std::exp(-x * 400.0f);
    }
    return finish(b, false, 0.6f);
}

SynthClip boost(int rate) {
    Builder b(rate, 1.6f);
    Noise noise;
    float phase = 0, lp = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i) / 1.6f;
        // Climbs two octaves, 110 to 440 Hz, mostly late: halfway through it is at 192.5 Hz.
        const float freq = 110.0f + 330.0f * x * x;
        // Phase is summed sample by sample because the frequency changes; wrapping it to 0..1
        // keeps float precision and gives the sawtooth directly.
        phase += freq / static_cast<float>(rate);
        phase -= std::floor(phase);
        lp += 0.25f * (noise.next() - lp);
        const float saw = 2.0f * phase - 1.0f;
        // Rises over the first eighth, 0.2 s, then falls to zero at the end.
        const float env = std::min(1.0f, x * 8.0f) * (1.0f - x * x);
        b.s[i] = env * (0.6f * saw + 0.5f * lp);
    }
    return finish(b, false, 0.75f);
}

SynthClip siren(int rate) {
    // Two tones of half a second each; whole cycles in each half, so the loop has no seam.
    Builder b(rate, 1.0f);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        const float freq = x < 0.5f ? 660.0f : 880.0f;
        // Time restarts in each half, so both tones begin at phase zero. 660 and 880 Hz make 330
        // and 440 cycles in half a second; a new frequency needs a whole number there too.
        const float local = x < 0.5f ? x : x - 0.5f;
        const float sq = std::sin(kTwoPi * freq * local);
        b.s[i] = 0.7f * sq + 0.3f * std::sin(kTwoPi * 2 * freq * local);
    }
    return finish(b, true, 0.6f);
}

SynthClip brakeSqueal(int rate) {
    // A tyre's squeal: a wavering high tone over a hiss, fading as the bike slows.
    Builder b(rate, 0.8f);
    Noise noise;
    float phase = 0, hp = 0, last = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        // Wavers by 120 Hz nine times a second while the centre slides from 1850 down to 1650 Hz.
        const float freq = 1850.0f + 120.0f * std::sin(kTwoPi * 9.0f * x) - 250.0f * x;
        phase += freq / static_cast<float>(rate);
        phase -= std::floor(phase);
        const float n = noise.next();
        // The high-pass needs the previous noise sample, so last is updated after this line.
        hp = 0.7f * (hp + n - last);  // the hiss without its rumble
        last = n;
        const float env = std::min(1.0f, x / 0.03f) * std::exp(-x * 2.2f);
        b.s[i] = env * (0.8f * std::sin(kTwoPi * phase) + 0.25f * std::sin(kTwoPi * 2 * phase) +
                        0.3f * hp);
    }
    return finish(b, false, 0.5f);
}

SynthClip engineHum(int rate) {
    // 60 Hz with harmonics and a 30 Hz pulse: whole cycles in one second, a seamless loop.
    Builder b(rate, 1.0f);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        // Swings between 0.5 and 1, so the hum throbs without falling silent.
        const float pulse = 0.75f + 0.25f * std::sin(kTwoPi * 30.0f * x);
        b.s[i] =
            pulse * (std::sin(kTwoPi * 60.0f * x) + 0.6f * std::sin(kTwoPi * 120.0f * x) +
                     0.35f * std::sin(kTwoPi * 180.0f * x) + 0.2f * std::sin(kTwoPi * 240.0f * x));
    }
    return finish(b, true, 0.55f);
}

std::string lower(std::string_view s) {
    std::string out(s);
    // Through unsigned char, because std::tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// A name added here also needs a branch in synthesizeClip, otherwise synthesizeAllClips skips it
// without a word. The views point at string literals and stay valid for the whole run.
const std::vector<std::string_view>& synthesizedClipNames() {
    static const std::vector<std::string_view> names{
        "coinCollect", "coinTick", "crashHit", "closeCallWhoosh", "pickup",
        "buttonClick", "boost",    "siren",    "engineHum",       "brakeSqueal"};
    return names;
}

// Names match exactly, case included. An unknown name or a rate outside 8000..192000 gives
// nullopt; the check comes first because the rate sets the buffer size.
std::optional<SynthClip> synthesizeClip(std::string_view name, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) return std::nullopt;
    if (name == "coinCollect") return coinCollect(sampleRate);
    if (name == "coinTick") return coinTick(sampleRate);
    if (name == "crashHit") return crashHit(sampleRate);
    if (name == "closeCallWhoosh") return closeCallWhoosh(sampleRate);
    if (name == "pickup") return pickup(sampleRate);
    if (name == "buttonClick") return buttonClick(sampleRate);
    if (name == "boost") return boost(sampleRate);
    if (name == "siren") return siren(sampleRate);
    if (name == "engineHum") return engineHum(sampleRate);
    if (name == "brakeSqueal") return brakeSqueal(sampleRate);
    return std::nullopt;
}

// Keeps the order of the name list; with a rate out of range the result is empty.
std::vector<NamedClip> synthesizeAllClips(int sampleRate) {
    std::vector<NamedClip> all;
    for (std::string_view name : synthesizedClipNames())
        if (auto clip = synthesizeClip(name, sampleRate))
            all.push_back({std::string(name), std::move(*clip)});
    return all;
}

// An exact name wins before any keyword is tried. The returned view refers to a literal, not to
// clipName, so it outlives the argument; it is empty when nothing matches.
std::string_view synthesizedClipFor(std::string_view clipName) {
    for (std::string_view n : synthesizedClipNames())
        if (n == clipName) return n;
    const std::string l = lower(clipName);
    struct Word {
        std::string_view word;
        std::string_view clip;
    };
    // First match wins: "BIKECrashSound" is a crash before it is a bike, "coinTick" a tick.
    static constexpr std::array<Word, 21> kWords{{
        {"coinhit", "coinTick"},      {"click", "buttonClick"},     {"button", "buttonClick"},
        {"tick", "coinTick"},         {"cross", "closeCallWhoosh"}, {"whoosh", "closeCallWhoosh"},
        {"close", "closeCallWhoosh"}, {"crash", "crashHit"},        {"hit", "crashHit"},
        {"coin", "coinCollect"},      {"pick", "pickup"},           {"power", "pickup"},
        {"boost", "boost"},           {"nitro", "boost"},           {"siren", "siren"},
        {"police", "siren"},          {"engine", "engineHum"},      {"hum", "engineHum"},
        {"motor", "engineHum"},       {"brake", "brakeSqueal"},     {"squeal", "brakeSqueal"},
    }};
    // The table's words are lower case to match l. "CoinHit" becomes "coinhit" and stops at the
    // first row as coinTick, before "hit" could make it a crash, so specific words must stay above
    // general ones.
    for (const Word& w : kWords)
        if (l.find(w.word) != std::string::npos) return w.clip;
    return {};
}

}  // namespace engine
