// The mixer's cost for a second of sound: what the sound card's thread spends each second of
// play, out of the second it has. 32 voices of the game's clips (looping hums, one-shots,
// pitched and panned), and the same with the two music decks of a crossfade streaming on top.
// Aim: under 20 ms a second (2% of a core) for 32 voices. SynthesiseAllClips: the sound
// effects made at start, on another core, before the sound device opens.
// Last measured (RelWithDebInfo, pinned to one core, load average 6.6, two rounds): 32 voices
// 5.2 ms a second of sound (0.5% of a core); with the two music decks 10.0 ms; one music
// stream alone 2.7 ms; SynthesiseAllClips 8.8 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/sdl/music_synth.h"
#include "engine/sdl/sound_synth.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;  // the sound card's buffer

std::vector<engine::MixSoundPtr> gameSounds() {
    std::vector<engine::MixSoundPtr> out;
    for (engine::NamedClip& c : engine::synthesizeAllClips(kRate)) {
        auto s = std::make_shared<engine::MixSound>();
        s->samples = std::move(c.clip.samples);
        out.push_back(std::move(s));
    }
    return out;
}

engine::MixSoundPtr track(const std::string& name) {
    auto s = std::make_shared<engine::MixSound>();
    s->channels = 2;
    s->stream = [name] { return engine::makeMusicStream(name, kRate); };
    s->streamFrames = engine::musicLoopFrames(name, kRate);
    return s;
}

// One second of output, in card-sized buffers, with `voices` voices and `music` decks.
void mixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int music = static_cast<int>(state.range(1));
    static const std::vector<engine::MixSoundPtr> sounds = gameSounds();
    engine::AudioMixer mixer(kRate);
    engine::MixVoiceId id = 1;
    for (int i = 0; i < music; ++i)
        mixer.play(id++, track(i ? "musicRide2" : "musicRide1"),
                   engine::MixVoice{.volume = 0.5f, .loop = true, .bus = engine::AudioBus::Music});
    for (int v = 0; v < voices; ++v) {
        const engine::MixSoundPtr& s = sounds[static_cast<std::size_t>(v) % sounds.size()];
        mixer.play(id++, s,
                   engine::MixVoice{.volume = 0.4f,
                                    .pitch = 0.8f + 0.02f * static_cast<float>(v),
                                    .pan = -1.0f + 2.0f * static_cast<float>(v) / 31.0f,
                                    .loop = true});
    }
    std::vector<std::int16_t> out(2 * kBuffer);
    for (auto _ : state) {
        for (int at = 0; at < kRate; at += kBuffer) mixer.mix(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
        // A game frame's worth of changes between buffers, as the world sends them.
        mixer.setPan(2, 0.3f);
        mixer.setPitch(3, 1.1f);
    }
    state.counters["voices"] = voices + music;
}

// The clips the window's start synthesises on another core while the window opens; the sound
// device opens once they are made (after the first frame).
void synthesiseClips(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::synthesizeAllClips(kRate));
}

}  // namespace

BENCHMARK(synthesiseClips)->Name("SynthesiseAllClips")->Unit(benchmark::kMillisecond);
BENCHMARK(mixOneSecond)
    ->Name("AudioMixerSecond")
    ->ArgNames({"voices", "music"})
    ->Args({32, 0})
    ->Args({32, 2})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
