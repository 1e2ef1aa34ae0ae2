// The synthesised clips: each sounds, stays in range, has a sensible length, and the looping
// ones repeat without a click; game clip names find the sound their words suggest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sdl/sound_synth.h"

// The names come from the synth's own list, so a clip added there is checked here without an edit,
// and the trace names the one that failed.
TEST(SoundSynth, EveryClipSoundsWithinRangeForASensibleTime) {
    for (std::string_view name : engine::synthesizedClipNames()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = engine::synthesizeClip(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 3.0f);
        float peak = 0;
        for (float v : clip->samples) {
            // Stops at the first NaN, because std::max keeps the old peak when compared with one
            // and the range checks below would still pass.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // Looping clips are left out because they may begin and end mid-wave; their seam is
        // checked in the next test.
        if (!clip->loops) {
            // One-shots start and end at rest, so they never click.
            EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
            EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
        }
    }
}

TEST(SoundSynth, LoopsJoinWithoutAJump) {
    for (const char* name : {"engineHum", "siren"}) {
        const auto clip = engine::synthesizeClip(name);
        ASSERT_TRUE(clip && clip->loops) << name;
        const auto& s = clip->samples;
        float largestStep = 0;
        // The clip's own steepest step between neighbouring samples is the yardstick for its seam:
        // if that is 0.1, the jump from the last sample back to the first may be at most 0.15.
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5f) << name;
    }
}

TEST(SoundSynth, ClipsAreMadeForTheRateAsked) {
    const auto a = engine::synthesizeClip("coinCollect", 22050),
               b = engine::synthesizeClip("coinCollect", 44100);
    ASSERT_TRUE(a && b);
    // Length is in seconds, so doubling the rate must add samples rather than shorten or stretch
    // the sound.
    EXPECT_NEAR(a->length(), b->length(), 1e-3f);
    EXPECT_EQ(a->sampleRate, 22050);
    EXPECT_FALSE(engine::synthesizeClip("coinCollect", 0));
    EXPECT_FALSE(engine::synthesizeClip("noSuchSound"));
}

TEST(SoundSynth, GameClipNamesFindTheirSound) {
    struct Case {
        const char* name;
        const char* sound;
    };
    // Some names contain the words of two sounds and so fix which one wins: "coinHit" is a coin
    // sound although "hit" alone gives the crash. "CoinsCollecClip" must match without the final t
    // of "collect".
    const Case cases[] = {
        {"engineHum", "engineHum"},
        {"BIKECrashSound", "crashHit"},
        {"hitSourceClip", "crashHit"},
        {"ButtonAudioClip", "buttonClick"},
        {"clickSound", "buttonClick"},
        {"coinTick", "coinTick"},
        {"coinHit", "coinTick"},
        {"CoinsCollecClip", "coinCollect"},
        {"CrossSourceClip", "closeCallWhoosh"},
        {"pickUpSound", "pickup"},
        {"BikeBoostClip", "boost"},
        {"policeSourceClip", "siren"},
        {"bikeEngine", "engineHum"},
        {"ambientBirds", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::synthesizedClipFor(c.name), c.sound) << c.name;
}
