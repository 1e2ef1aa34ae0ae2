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

// Makes a stretch of noise loop without a seam: its last `blend` samples fade into its first
// ones and go, so that the end runs on into the start.
void loopSeamlessly(std::vector<float>& s, std::size_t blend) {
    if (blend == 0 || blend >= s.size()) return;
    const std::size_t n = s.size() - blend;
    for (std::size_t i = 0; i < blend; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(blend);
        s[i] = s[i] * w + s[n + i] * (1.0f - w);
    }
    s.resize(n);
}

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

SynthClip trafficHum(int rate) {
    // A car going by: a low engine note and the tyres' rumble on the road. Two seconds of
    // whole cycles, and noise whose ends are blended, so the loop has no seam.
    Builder b(rate, 2.0f);
    Noise noise;
    std::vector<float> rumble(b.s.size() + static_cast<std::size_t>(rate / 10));
    float lp = 0, lp2 = 0;
    for (float& v : rumble) {
        lp += 0.03f * (noise.next() - lp);
        lp2 += 0.03f * (lp - lp2);
        v = lp2;
    }
    loopSeamlessly(rumble, static_cast<std::size_t>(rate / 10));
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        const float pulse = 0.8f + 0.2f * std::sin(kTwoPi * 23.0f * x);
        b.s[i] = 6.0f * rumble[i] + pulse * (0.5f * std::sin(kTwoPi * 46.0f * x) +
                                             0.3f * std::sin(kTwoPi * 92.0f * x) +
                                             0.12f * std::sin(kTwoPi * 138.0f * x));
    }
    return finish(b, true, 0.6f);
}

SynthClip horn(int rate) {
    // A car's horn: two reedy notes a third apart, held half a second.
    Builder b(rate, 0.55f);
    float p1 = 0, p2 = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        p1 += 392.0f / static_cast<float>(rate);
        p2 += 494.0f / static_cast<float>(rate);
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        const float env = std::min(1.0f, x / 0.02f) * std::min(1.0f, (0.55f - x) / 0.06f);
        const float a = p1 < 0.3f ? 1.0f : -0.4f, c = p2 < 0.3f ? 1.0f : -0.4f;
        b.s[i] = env * (a + c);
    }
    float lp = 0;
    for (float& v : b.s) v = lp += 0.3f * (v - lp);
    return finish(b, false, 0.6f);
}

SynthClip wind(int rate) {
    // Air past the helmet: noise in a slowly wandering band; its ends blend into each other.
    Builder b(rate, 3.0f);
    Noise noise;
    float lp = 0, bp = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        const float cutoff = 0.05f + 0.03f * std::sin(kTwoPi * x / 3.0f) +
                             0.015f * std::sin(kTwoPi * 2.0f * x / 3.0f);
        lp += cutoff * (noise.next() - lp);
        bp += cutoff * (lp - bp);
        b.s[i] = lp - 0.6f * bp;
    }
    loopSeamlessly(b.s, static_cast<std::size_t>(rate / 4));
    return finish(b, true, 0.6f);
}

SynthClip exhaustRoar(int rate) {
    // The boost's exhaust: a deep, rough pulse train with a hiss, looped while the nitrous
    // burns. One second of whole cycles.
    Builder b(rate, 1.0f);
    Noise noise;
    float lp = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i);
        lp += 0.2f * (noise.next() - lp);
        const float firing = std::pow(0.5f + 0.5f * std::sin(kTwoPi * 40.0f * x), 6.0f);
        b.s[i] = firing * (0.8f + 0.6f * lp) + 0.35f * std::sin(kTwoPi * 80.0f * x) + 0.25f * lp;
    }
    float smooth = 0;
    for (float& v : b.s) v = smooth += 0.4f * (v - smooth);
    // Take out the pulses' constant part, so the loop sits around zero.
    float mean = 0;
    for (float v : b.s) mean += v;
    mean /= static_cast<float>(b.s.size());
    for (float& v : b.s) v -= mean;
    return finish(b, true, 0.65f);
}

SynthClip nearMiss(int rate) {
    // A vehicle passing close: a quick swell of air, higher and shorter than the boost's.
    Builder b(rate, 0.45f);
    Noise noise;
    float lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float x = b.t(i) / 0.45f;
        const float cutoff = 0.05f + 0.4f * std::sin(x * 3.14159f) * std::sin(x * 3.14159f);
        lp += cutoff * (noise.next() - lp);
        lp2 += cutoff * (lp - lp2);
        const float env = std::pow(std::sin(x * 3.14159f), 1.5f) * (1.0f - 0.5f * x);
        b.s[i] = env * (lp - 0.5f * lp2);
    }
    return finish(b, false, 0.7f);
}

SynthClip tallyTick(int rate) {
    // The count-up's tick: a soft, short wooden tap, quiet enough to repeat.
    Builder b(rate, 0.05f);
    b.tone(0.0f, 0.05f, 1568.0f, 1.0f, 110.0f, 0.05f);
    b.tone(0.0f, 0.05f, 784.0f, 0.5f, 90.0f, 0.0f);
    return finish(b, false, 0.4f);
}

SynthClip scoreBlip(int rate) {
    // The HUD's count of a coin or close-call points: a small bright blip.
    Builder b(rate, 0.08f);
    b.tone(0.0f, 0.08f, 1760.0f, 1.0f, 45.0f, 0.1f);
    return finish(b, false, 0.4f);
}

std::string lower(std::string_view s) {
    std::string out(s);
    // Through unsigned char, because std::tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

const std::vector<std::string_view>& synthesizedClipNames() {
    static const std::vector<std::string_view> names{
        "coinCollect", "coinTick",    "crashHit",  "closeCallWhoosh", "pickup",     "buttonClick",
        "boost",       "siren",       "engineHum", "brakeSqueal",     "trafficHum", "horn",
        "wind",        "exhaustRoar", "nearMiss",  "tallyTick",       "scoreBlip"};
    return names;
}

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
    if (name == "trafficHum") return trafficHum(sampleRate);
    if (name == "horn") return horn(sampleRate);
    if (name == "wind") return wind(sampleRate);
    if (name == "exhaustRoar") return exhaustRoar(sampleRate);
    if (name == "nearMiss") return nearMiss(sampleRate);
    if (name == "tallyTick") return tallyTick(sampleRate);
    if (name == "scoreBlip") return scoreBlip(sampleRate);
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

std::string_view synthesizedClipFor(std::string_view clipName) {
    for (std::string_view n : synthesizedClipNames())
        if (n == clipName) return n;
    const std::string l = lower(clipName);
    struct Word {
        std::string_view word;
        std::string_view clip;
    };
    // First match wins: "BIKECrashSound" is a crash before it is a bike, "coinTick" a tick.
    static constexpr std::array<Word, 25> kWords{{
        {"horn", "horn"},
        {"wind", "wind"},
        {"exhaust", "exhaustRoar"},
        {"roar", "exhaustRoar"},
        {"coinhit", "coinTick"},
        {"click", "buttonClick"},
        {"button", "buttonClick"},
        {"tick", "coinTick"},
        {"cross", "closeCallWhoosh"},
        {"whoosh", "closeCallWhoosh"},
        {"close", "closeCallWhoosh"},
        {"crash", "crashHit"},
        {"hit", "crashHit"},
        {"coin", "coinCollect"},
        {"pick", "pickup"},
        {"power", "pickup"},
        {"boost", "boost"},
        {"nitro", "boost"},
        {"siren", "siren"},
        {"police", "siren"},
        {"engine", "engineHum"},
        {"hum", "engineHum"},
        {"motor", "engineHum"},
        {"brake", "brakeSqueal"},
        {"squeal", "brakeSqueal"},
    }};
    for (const Word& w : kWords)
        if (l.find(w.word) != std::string::npos) return w.clip;
    return {};
}

}  // namespace engine
