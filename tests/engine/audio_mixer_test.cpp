// The game's mixer on its own: the limiter holds any pile of sounds under full scale, a voice
// is placed between the speakers, the buses turn their own voices down, a sound's voice limit
// fades the oldest out, and stops, pauses and new voices reach the sound without a click.
#include "engine/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using engine::AudioBus;
using engine::AudioMixer;
using engine::MixSound;
using engine::MixSoundPtr;
using engine::MixVoice;

namespace {

// Frames per second; also square()'s default length, so a default sound lasts one second.
constexpr int kRate = 48000;

// A loud, steady square wave: every sample is at +-level.
MixSoundPtr square(float level, int frames = kRate) {
    auto s = std::make_shared<MixSound>();
    s->samples.resize(static_cast<std::size_t>(frames));
    // The sign flips every 50 frames, a period of 100 frames or 480 Hz. The default length holds
    // 480 whole periods, so looping adds no odd edge, and since the magnitude is constant, a
    // measured peak is simply level times gain.
    for (int i = 0; i < frames; ++i)
        s->samples[static_cast<std::size_t>(i)] = (i / 50) % 2 ? level : -level;
    return s;
}

// A rendered block of interleaved stereo: even indices are channel 0 (left), odd ones channel 1
// (right), which is why both helpers move in steps of two.
struct Out {
    std::vector<float> s;
    float peak(int channel) const {
        float m = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += 2)
            m = std::max(m, std::abs(s[i]));
        return m;
    }
    // The largest jump between two samples of a channel.
    float step(int channel) const {
        float m = 0;
        // Starts at the channel's second frame because each sample is compared with the one before
        // it; a block of fewer than two frames gives 0.
        for (std::size_t i = static_cast<std::size_t>(channel) + 2; i < s.size(); i += 2)
            m = std::max(m, std::abs(s[i] - s[i - 2]));
        return m;
    }
};

// Successive calls continue the same mixer. Tests often render one block and drop it so that fades
// can settle, then measure the next. A jump falling exactly between two blocks is not seen by
// step().
Out run(AudioMixer& m, int frames) {
    Out o;
    o.s.resize(2 * static_cast<std::size_t>(frames));
    m.mix(o.s.data(), frames);
    return o;
}

}  // namespace

TEST(AudioMixer, ThePileOfEveryVoiceStaysUnderFullScale) {
    AudioMixer m(kRate);
    const MixSoundPtr loud = square(1.0f);
    // The voices loop so that none ends and frees its place before the extra play() below. All
    // start before the first mix, so their waves line up and add to the largest possible sum.
    for (engine::MixVoiceId v = 1; v <= AudioMixer::kMaxVoices; ++v)
        ASSERT_TRUE(m.play(v, loud, MixVoice{.loop = true}));
    EXPECT_FALSE(m.play(1000, loud, {})) << "every voice is busy";
    run(m, 1024);  // faded in
    const Out o = run(m, kRate / 2);
    EXPECT_LE(o.peak(0), AudioMixer::kThreshold + 1e-4f);
    EXPECT_GT(o.peak(0), AudioMixer::kThreshold * 0.9f) << "turned down, not silenced";
    EXPECT_LT(m.limiterGain(), 0.1f);
    std::vector<std::int16_t> pcm(2 * 4096);
    m.mix(pcm.data(), 4096);
    // Strict bounds: a sample at 32767 or -32767 would count as having reached full scale.
    EXPECT_LT(*std::max_element(pcm.begin(), pcm.end()), 32767);
    EXPECT_GT(*std::min_element(pcm.begin(), pcm.end()), -32767);
}

TEST(AudioMixer, AQuietVoicePassesAsItIsAndTheLimiterLetsGo) {
    AudioMixer m(kRate);
    // A full-scale voice comes first to put the limiter to work, so the quiet one later shows
    // whether it has recovered.
    m.play(1, square(1.0f), MixVoice{.loop = true});
    run(m, 4096);
    m.stop(1);
    run(m, kRate);  // a second: the limiter recovers
    m.play(2, square(0.4f), MixVoice{.volume = 0.5f, .loop = true});
    run(m, 1024);
    const Out o = run(m, 4096);
    // 0.4 times the volume of 0.5 is 0.2; a limiter still holding back would leave less.
    EXPECT_NEAR(o.peak(0), 0.2f, 2e-3f);
    EXPECT_NEAR(o.peak(1), 0.2f, 2e-3f);
}

TEST(AudioMixer, PanPlacesAVoiceBetweenTheSpeakers) {
    const struct {
        float pan, left, right;
    } cases[] = {{-1, 0.5f, 0.0f}, {0, 0.5f, 0.5f}, {1, 0.0f, 0.5f}, {0.5f, 0.27f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        AudioMixer m(kRate);
        m.play(1, square(0.5f), MixVoice{.pan = c.pan, .loop = true});
        run(m, 1024);
        const Out o = run(m, 2048);
        EXPECT_NEAR(o.peak(0), c.left, 0.01f);
        EXPECT_NEAR(o.peak(1), c.right, 0.01f);
    }
}

TEST(AudioMixer, ABusTurnsDownOnlyItsOwnVoices) {
    AudioMixer m(kRate);
    // The two voices are panned fully apart, so each channel carries one bus: Music on the left,
    // Interface on the right.
    m.play(1, square(0.3f), MixVoice{.pan = -1, .loop = true, .bus = AudioBus::Music});
    m.play(2, square(0.3f), MixVoice{.pan = 1, .loop = true, .bus = AudioBus::Interface});
    m.setBusVolume(AudioBus::Music, 0.0f);
    m.setBusVolume(AudioBus::Interface, 0.5f);
    run(m, 1024);
    const Out o = run(m, 2048);
    EXPECT_EQ(o.peak(0), 0.0f);
    // 0.3 times the bus volume of 0.5.
    EXPECT_NEAR(o.peak(1), 0.15f, 0.005f);
    m.setMasterVolume(0.0f);
    run(m, 1024);
    EXPECT_EQ(run(m, 1024).peak(1), 0.0f) << "the listener's volume is over every bus";
}

TEST(AudioMixer, ASoundsVoiceLimitFadesTheOldestOut) {
    AudioMixer m(kRate);
    auto chime = std::make_shared<MixSound>(*square(0.2f));
    chime->maxVoices = 3;
    for (engine::MixVoiceId v = 1; v <= 5; ++v) m.play(v, chime, MixVoice{.loop = true});
    // With a limit of three, voice 4 pushes out voice 1 and voice 5 pushes out voice 2. No block
    // has been mixed yet, so a voice stops counting once its fade-out is ordered, not when it
    // ends.
    EXPECT_EQ(m.voiceCount(), 3);
    EXPECT_FALSE(m.sounding(1));
    EXPECT_FALSE(m.sounding(2));
    EXPECT_TRUE(m.sounding(5));
    // Gives the two displaced voices time to fade; after that, three times 0.2 leaves 0.6, where
    // all five would make 1.0.
    run(m, 2048);
    const Out o = run(m, 2048);
    EXPECT_NEAR(o.peak(0), 0.6f, 0.01f) << "three of them";
}

TEST(AudioMixer, ChangesReachTheSoundWithoutAClick) {
    AudioMixer m(kRate);
    auto tone = std::make_shared<MixSound>();
    for (int i = 0; i < kRate; ++i)
        tone->samples.push_back(
            0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / kRate));
    // A sine of 0.5 at 440 Hz moves at most about 0.029 a sample; a click is a jump past that.
    const float smooth = 0.035f;
    m.play(1, tone, MixVoice{.loop = true});
    EXPECT_LT(run(m, 2048).step(0), smooth) << "the start";
    m.setVolume(1, 0.1f);
    EXPECT_LT(run(m, 2048).step(0), smooth) << "a volume change";
    m.setVolume(1, 1.0f);
    m.setPan(1, -1.0f);
    // Measured on the right channel, the one that a pan to the far left has to bring down to
    // silence.
    EXPECT_LT(run(m, 2048).step(1), smooth) << "a pan change";
    m.setPaused(1, true);
    EXPECT_LT(run(m, 2048).step(0), smooth) << "a pause";
    EXPECT_EQ(run(m, 512).peak(0), 0.0f);
    m.setPaused(1, false);
    // At the earlier volume of 0.1 the peak could not pass 0.05, so this also shows that the
    // return to 1.0 survived the pause.
    EXPECT_GT(run(m, 2048).peak(0), 0.3f) << "resumed";
    m.stop(1);
    EXPECT_LT(run(m, 2048).step(0), smooth) << "a stop";
    EXPECT_EQ(run(m, 512).peak(0), 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(AudioMixer, AOneShotEndsAndAStreamPlaysAtItsOwnPace) {
    struct Ramp final : engine::SoundStream {
        // Counts frames across render() calls, so the change from silence to 0.25 comes once, at
        // frame 100 of the stream, however the mixer divides its requests.
        int at = 0;
        void render(float* out, int frames) override {
            for (int i = 0; i < frames; ++i, ++at)
                out[2 * i] = out[2 * i + 1] = at < 100 ? 0.0f : 0.25f;
        }
    };
    AudioMixer m(kRate);
    auto stream = std::make_shared<MixSound>();
    stream->channels = 2;
    stream->stream = [] { return std::make_unique<Ramp>(); };
    stream->streamFrames = 1000;
    m.play(1, stream, MixVoice{.pitch = 3.0f, .loop = true});
    // 600 frames without a loop, so it runs out within the first block of 1024.
    m.play(2, square(0.1f, 600), {});
    run(m, 1024);
    EXPECT_FALSE(m.sounding(2)) << "the one-shot is over";
    EXPECT_TRUE(m.sounding(1));
    EXPECT_NEAR(run(m, 1024).peak(0), 0.25f, 1e-4f);
    EXPECT_FALSE(m.play(3, std::make_shared<MixSound>(), {})) << "an empty sound plays nothing";
}
