#include "engine/sdl/music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kSteps = 16;  // sixteenth notes a bar
constexpr int kBars = 16;   // one pass: an A section of eight bars, then a B section

enum class Wave { Triangle, Square, Saw };

// A track: its tempo, key and patterns. Bit i of a drum mask is the bar's step i.
struct Track {
    std::string_view name;
    float bpm;
    int root;  // MIDI note of the key's root
    bool minor;
    std::array<int, 4> chords;  // the chords' roots as degrees of the scale, a bar each
    std::uint16_t kickA, snareA, hatA;
    std::uint16_t kickB, snareB, hatB;
    std::array<std::int8_t, kSteps> bass;  // a degree above the chord's root, or -1 (rest)
    std::uint32_t seed;                    // grows the melody
    Wave lead;
    float drums, bassLevel, pad, leadLevel;
    float swing;  // how late the off sixteenths come, as a share of a step
};

// clang-format off
constexpr std::array<Track, 5> kTracks{{
    {"musicMenu", 94.0f, 57, true, {0, 5, 2, 6},
     0x0101, 0x1010, 0x4444, 0x0901, 0x1010, 0x5555,
     {0, -1, -1, 0, -1, -1, 4, -1, 0, -1, -1, 0, -1, 2, 4, -1},
     0x51ed2701u, Wave::Triangle, 0.55f, 0.8f, 1.0f, 0.7f, 0.12f},
    {"musicMenu2", 86.0f, 53, false, {0, 3, 5, 4},
     0x0101, 0x1010, 0x5555, 0x0121, 0x1010, 0x5555,
     {0, -1, -1, -1, 4, -1, -1, -1, 0, -1, -1, -1, 2, -1, 4, -1},
     0x0badcafeu, Wave::Triangle, 0.5f, 0.75f, 1.0f, 0.65f, 0.15f},
    {"musicRide1", 124.0f, 52, true, {0, 5, 3, 4},
     0x1111, 0x1010, 0x4444, 0x1111, 0x1010, 0xeeee,
     {0, -1, 0, 7, 0, -1, 0, 7, 0, -1, 0, 7, 0, 4, 0, 7},
     0x7f4a7c15u, Wave::Saw, 1.0f, 1.0f, 0.6f, 0.6f, 0.0f},
    {"musicRide2", 132.0f, 50, true, {0, 6, 5, 4},
     0x0525, 0x1010, 0x5555, 0x2525, 0x9010, 0xffff,
     {0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, 3, -1, 4, -1, 7},
     0x2545f491u, Wave::Square, 1.0f, 1.0f, 0.55f, 0.5f, 0.0f},
    {"musicRide3", 116.0f, 55, false, {0, 4, 5, 3},
     0x0111, 0x1010, 0x5555, 0x0511, 0x1410, 0x7777,
     {0, -1, 0, -1, -1, 4, -1, 0, -1, 0, -1, 2, 4, -1, 7, -1},
     0x9e3779b9u, Wave::Square, 0.95f, 1.0f, 0.7f, 0.55f, 0.1f},
}};
// clang-format on

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

const Track* findTrack(std::string_view name) {
    for (const Track& t : kTracks)
        if (t.name == name) return &t;
    return nullptr;
}

// Frames a step, whole, so that every pass of the loop is exactly as long as the last.
int stepFrames(const Track& t, int rate) {
    return std::max(1, static_cast<int>(std::lround(rate * 60.0 / t.bpm / 4.0)));
}

float midiHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    float noise() { return static_cast<float>(next() >> 8) / 8388608.0f - 1.0f; }

private:
    std::uint32_t s_;
};

// A note of the lead: a degree above the bar's chord root, held `length` steps.
struct LeadNote {
    int degree = 0;
    int length = 0;  // 0: no note starts on this step
};

class MusicStream final : public SoundStream {
public:
    MusicStream(const Track& t, int rate)
        : t_(t), rate_(static_cast<float>(rate)), step_(stepFrames(t, rate)), noise_(t.seed) {
        growMelody();
        delay_.assign(static_cast<std::size_t>(step_) * 3, 0.0f);  // a dotted eighth
        delayR_.assign(delay_.size(), 0.0f);
    }

    void render(float* out, int frames) override {
        for (int i = 0; i < frames; ++i) {
            if (until_ <= 0) nextStep();
            --until_;
            float l = 0, r = 0;
            sample(l, r);
            out[2 * i] = l;
            out[2 * i + 1] = r;
        }
    }

private:
    // [Melody] Two motifs of two bars each, grown from the track's seed: the A section plays
    // the first four times, the B section the second, each over the bar's chord.
    void growMelody() {
        Rng rng(t_.seed);
        constexpr std::array<int, 6> kTones{0, 2, 4, 7, 4, 2};  // chord tones, mostly
        for (auto& motif : melody_) {
            int at = 0;
            while (at < 2 * kSteps) {
                // Long notes on the beats, short ones between, and breaths.
                const bool onBeat = at % 4 == 0;
                const int length = onBeat ? 2 + 2 * rng.below(2) : 1 + rng.below(2);
                if (rng.below(5) == 0 && at % 8 != 0) {
                    at += length;
                    continue;
                }
                int degree = kTones[static_cast<std::size_t>(rng.below(6))];
                if (!onBeat && rng.below(3) == 0) degree += 1;  // a passing note
                motif[static_cast<std::size_t>(at)] = LeadNote{degree, length};
                at += length;
            }
        }
        // The B motif sits higher.
        for (LeadNote& n : melody_[1])
            if (n.length) n.degree += 2;
    }

    int scaleNote(int degree) const {
        const auto& scale = t_.minor ? kMinor : kMajor;
        const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
        const int d = degree - octave * 7;
        return t_.root + 12 * octave + scale[static_cast<std::size_t>(d)];
    }

    bool hit(std::uint16_t mask, int step) const { return (mask >> step) & 1u; }

    void nextStep() {
        const int bar = position_ / kSteps;
        const int step = position_ % kSteps;
        const bool sectionB = bar >= kBars / 2;
        const int chord = t_.chords[static_cast<std::size_t>(bar % 4)];
        // The offbeat sixteenths come a little late (swing): this step is shorter or longer.
        const int swing = static_cast<int>(t_.swing * static_cast<float>(step_));
        until_ = step % 2 == 0 ? step_ + swing : step_ - swing;

        // Drums: the first bar of the A section has no kick, so the loop's join breathes.
        const bool intro = bar == 0;
        if (!intro && hit(sectionB ? t_.kickB : t_.kickA, step)) kick_ = 1.0f, kickT_ = 0;
        if (hit(sectionB ? t_.snareB : t_.snareA, step)) snare_ = step % 4 == 0 ? 1.0f : 0.45f;
        if (hit(sectionB ? t_.hatB : t_.hatA, step))
            hat_ = step % 4 == 2 ? 0.8f : 0.45f,
            hatDecay_ = (sectionB && step == 14) ? 0.9993f : 0.9965f;
        // Bass.
        const std::int8_t b = t_.bass[static_cast<std::size_t>(step)];
        if (b >= 0) {
            bassHz_ = midiHz(static_cast<float>(scaleNote(chord + b) - 12));
            bassEnv_ = 1.0f;
            bassCut_ = 1.0f;
        }
        // Pad: a new chord at each bar; the last one fades under it.
        if (step == 0) {
            for (int n = 0; n < 3; ++n) {
                Pad& old = pads_[static_cast<std::size_t>(n + 3)];
                old = pads_[static_cast<std::size_t>(n)];
                old.target = 0.0f;
                Pad& p = pads_[static_cast<std::size_t>(n)];
                p.hz = midiHz(static_cast<float>(scaleNote(chord + 2 * n)));
                p.level = 0.0f;
                p.target = 1.0f;
            }
        }
        // Lead: silent in the first two bars of a pass; the tune comes in over the beat.
        const auto& motif = melody_[sectionB ? 1 : 0];
        const LeadNote& n = motif[static_cast<std::size_t>((bar % 2) * kSteps + step)];
        if (bar >= 2 && n.length) {
            leadHz_ = midiHz(static_cast<float>(scaleNote(chord + n.degree) + 12));
            leadEnv_ = 1.0f;
            leadGate_ = n.length * step_;
            leadAge_ = 0;
        }
        position_ = (position_ + 1) % (kBars * kSteps);
    }

    static float osc(Wave w, float phase) {
        switch (w) {
            case Wave::Triangle:
                return 4.0f * std::abs(phase - 0.5f) - 1.0f;
            case Wave::Square:
                return phase < 0.5f ? 0.6f : -0.6f;
            case Wave::Saw:
                break;
        }
        return 2.0f * phase - 1.0f;
    }

    static void advance(float& phase, float hz, float rate) {
        phase += hz / rate;
        phase -= std::floor(phase);
    }

    void sample(float& l, float& r) {
        const float dt = 1.0f / rate_;
        // Kick: a sine that drops from 160 Hz to 48 Hz.
        float kick = 0;
        if (kick_ > 1e-4f) {
            kickT_ += dt;
            advance(kickPhase_, 48.0f + 112.0f * std::exp(-kickT_ * 30.0f), rate_);
            kick = kick_ * std::sin(kTwoPi * kickPhase_);
            kick_ *= 0.99975f;
        }
        // Snare: a band of noise and a short tone.
        const float n = noise_.noise();
        float snare = 0;
        if (snare_ > 1e-4f) {
            snareLp_ += 0.35f * (n - snareLp_);
            advance(snarePhase_, 185.0f, rate_);
            snare = snare_ * (0.8f * (n - snareLp_) + 0.4f * std::sin(kTwoPi * snarePhase_));
            snare_ *= 0.99955f;
        }
        // Hats: noise without its lows.
        float hat = 0;
        if (hat_ > 1e-4f) {
            hatLp_ += 0.6f * (n - hatLp_);
            hat = hat_ * (n - hatLp_);
            hat_ *= hatDecay_;
        }
        // Bass: a saw through a filter that closes after each note's start.
        advance(bassPhase_, bassHz_, rate_);
        bassCut_ *= 0.9997f;
        const float cut = 0.02f + 0.12f * bassCut_;
        bassLp_ += cut * (osc(Wave::Saw, bassPhase_) - bassLp_);
        bassLp2_ += cut * (bassLp_ - bassLp2_);
        const float bass = bassEnv_ * bassLp2_ * 1.6f;
        bassEnv_ *= 0.99992f;
        // Pad: two saws a note, a little apart in pitch, one to each side.
        float padL = 0, padR = 0;
        for (Pad& p : pads_) {
            p.level += (p.target - p.level) * 0.00012f;
            if (p.level < 1e-4f && p.target == 0.0f) continue;
            advance(p.phaseL, p.hz * 0.997f, rate_);
            advance(p.phaseR, p.hz * 1.003f, rate_);
            padL += p.level * osc(Wave::Saw, p.phaseL);
            padR += p.level * osc(Wave::Saw, p.phaseR);
        }
        padLpL_ += 0.05f * (padL - padLpL_);
        padLpR_ += 0.05f * (padR - padLpR_);
        // Lead: with vibrato once a note has sounded a moment, and an echo on the right.
        float lead = 0;
        if (leadEnv_ > 1e-4f) {
            ++leadAge_;
            const float age = static_cast<float>(leadAge_) * dt;
            const float vib = age > 0.18f ? 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * age) : 1.0f;
            advance(leadPhase_, leadHz_ * vib, rate_);
            const float attack = std::min(1.0f, age / 0.01f);
            if (leadAge_ > leadGate_)
                leadEnv_ *= 0.9992f;  // released
            else
                leadEnv_ = 0.6f + 0.4f * leadEnv_ * 0.99995f;
            leadLp_ += 0.25f * (osc(t_.lead, leadPhase_) - leadLp_);
            lead = attack * leadEnv_ * leadLp_;
        }
        const std::size_t at = delayAt_;
        const float echoL = delay_[at], echoR = delayR_[at];
        delay_[at] = 0.5f * lead + 0.35f * echoR;  // ping-pong between the sides
        delayR_[at] = 0.35f * echoL;
        delayAt_ = (delayAt_ + 1) % delay_.size();

        const float d = t_.drums, bl = t_.bassLevel * 0.5f, pl = t_.pad * 0.22f,
                    ll = t_.leadLevel * 0.35f;
        const float drumsMono = d * (0.75f * kick + 0.3f * snare);
        l = drumsMono + d * 0.12f * hat + bl * bass + pl * padLpL_ + ll * (lead + 0.6f * echoL);
        r = drumsMono + d * 0.2f * hat + bl * bass + pl * padLpR_ + ll * (0.7f * lead + echoR);
        l *= 0.42f;
        r *= 0.42f;
    }

    struct Pad {
        float hz = 0, level = 0, target = 0, phaseL = 0, phaseR = 0;
    };

    const Track& t_;
    float rate_;
    int step_;
    Rng noise_;
    std::array<std::array<LeadNote, 2 * kSteps>, 2> melody_{};
    int position_ = 0;  // the step about to start, 0 .. kBars x kSteps - 1
    int until_ = 0;     // frames left of the step under way
    float kick_ = 0, kickT_ = 0, kickPhase_ = 0;
    float snare_ = 0, snareLp_ = 0, snarePhase_ = 0;
    float hat_ = 0, hatLp_ = 0, hatDecay_ = 0.9965f;
    float bassHz_ = 55, bassPhase_ = 0, bassEnv_ = 0, bassCut_ = 0, bassLp_ = 0, bassLp2_ = 0;
    std::array<Pad, 6> pads_{};
    float padLpL_ = 0, padLpR_ = 0;
    float leadHz_ = 440, leadPhase_ = 0, leadEnv_ = 0, leadLp_ = 0;
    int leadGate_ = 0, leadAge_ = 0;
    std::vector<float> delay_, delayR_;
    std::size_t delayAt_ = 0;
};

}  // namespace

const std::vector<std::string_view>& musicTrackNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Track& t : kTracks) n.push_back(t.name);
        return n;
    }();
    return names;
}

std::unique_ptr<SoundStream> makeMusicStream(std::string_view track, int sampleRate) {
    const Track* t = findTrack(track);
    if (!t || sampleRate < 8000) return nullptr;
    return std::make_unique<MusicStream>(*t, sampleRate);
}

std::size_t musicLoopFrames(std::string_view track, int sampleRate) {
    const Track* t = findTrack(track);
    if (!t || sampleRate < 8000) return 0;
    // Swing lengthens one step of a pair as much as it shortens the other.
    return static_cast<std::size_t>(stepFrames(*t, sampleRate)) * kSteps * kBars;
}

}  // namespace engine
