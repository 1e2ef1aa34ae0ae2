// The music tracks: each plays (no silent stretch, nothing near full scale, both sides of the
// stereo apart), makes the same sound every time, and has a loop of a sensible length.
#include "engine/sdl/music_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<float> render(std::string_view track, std::size_t frames) {
    auto stream = engine::makeMusicStream(track, kRate);
    std::vector<float> out(2 * frames);
    // In buffers of a sound card's size, as the mixer asks for it.
    for (std::size_t at = 0; at < frames; at += 1024)
        stream->render(out.data() + 2 * at,
                       static_cast<int>(std::min<std::size_t>(1024, frames - at)));
    return out;
}

}  // namespace

TEST(MusicSynth, EveryTrackPlaysInRangeWithoutASilentStretch) {
    ASSERT_GE(engine::musicTrackNames().size(), 4u);
    std::vector<double> loudness;
    for (std::string_view track : engine::musicTrackNames()) {
        SCOPED_TRACE(std::string(track));
        const std::size_t loop = engine::musicLoopFrames(track, kRate);
        EXPECT_GT(loop, static_cast<std::size_t>(20 * kRate));
        EXPECT_LT(loop, static_cast<std::size_t>(60 * kRate));
        // A pass and a little of the next, across the loop's join.
        const std::vector<float> s = render(track, loop + 3 * kRate);
        float peak = 0;
        std::size_t apart = 0;
        for (std::size_t i = 0; i < s.size(); i += 2) {
            ASSERT_TRUE(std::isfinite(s[i]) && std::isfinite(s[i + 1]));
            peak = std::max({peak, std::abs(s[i]), std::abs(s[i + 1])});
            if (std::abs(s[i] - s[i + 1]) > 0.01f) ++apart;
        }
        EXPECT_LT(peak, 0.9f);
        EXPECT_GT(peak, 0.2f);
        EXPECT_GT(apart, s.size() / 2 / 4) << "a stereo mix";
        // Every tenth of a second is heard (above -50 dBFS), the join too.
        const std::size_t window = kRate / 10;
        int quiet = 0;
        double sum = 0;
        for (std::size_t w = 0; (w + 1) * window * 2 <= s.size(); ++w) {
            double e = 0;
            for (std::size_t i = 2 * w * window; i < 2 * (w + 1) * window; ++i) e += s[i] * s[i];
            sum += e;
            if (std::sqrt(e / (2.0 * window)) < 0.00316) ++quiet;
        }
        EXPECT_EQ(quiet, 0);
        loudness.push_back(std::sqrt(sum / static_cast<double>(s.size())));
    }
    // The tracks sit within a few decibels of each other: none jumps out after a crossfade.
    const auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LT(20 * std::log10(*hi / *lo), 6.0);
}

TEST(MusicSynth, ATrackIsTheSameEveryTimeAndTracksDiffer) {
    const std::vector<float> a = render("musicRide1", kRate);
    EXPECT_EQ(a, render("musicRide1", kRate));
    EXPECT_NE(a, render("musicRide2", kRate));
    EXPECT_FALSE(engine::makeMusicStream("noSuchTrack", kRate));
    EXPECT_EQ(engine::musicLoopFrames("noSuchTrack", kRate), 0u);
}
