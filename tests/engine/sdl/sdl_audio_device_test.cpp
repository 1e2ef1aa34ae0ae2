// The sound card device through SDL2_mixer, on SDL's dummy driver (which consumes sound at the
// real rate without a card): clips by name, voices that sound and stop, volume, pause, pitch and
// the listener volume as heard at the mixer's output.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sound_synth.h"
#include "engine/world.h"
#include "support/scoped_env.h"

namespace {

using engine::SdlAudioDevice;

void wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The loudest output over the next `ms` milliseconds.
float peakOver(SdlAudioDevice& d, int ms = 150) {
    d.takePeak();
    wait(ms);
    return d.takePeak();
}

// A change reaches the sound over the next buffer, so that nothing clicks: the loudest output
// once it has.
float settledPeak(SdlAudioDevice& d) {
    wait(80);
    return peakOver(d);
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = SdlAudioDevice::open();
        if (!opened.device)
            GTEST_SKIP() << "SDL's dummy sound driver did not open: " << opened.message;
        device = std::move(opened.device);
    }
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<SdlAudioDevice> device;
};

}  // namespace

TEST_F(SdlAudioDeviceTest, ClipsAreTheSynthesisedSoundsUnderTheGamesNames) {
    EXPECT_EQ(device->driverName(), "dummy");
    auto crash = device->loadClip("BIKECrashSound");
    ASSERT_TRUE(crash);
    EXPECT_EQ(crash->name, "BIKECrashSound");
    EXPECT_NEAR(crash->length, engine::synthesizeClip("crashHit")->length(), 1e-3f);
    EXPECT_FALSE(device->loadClip("ambientBirds"));
}

TEST_F(SdlAudioDeviceTest, AVoiceSoundsAtItsVolumeUnderTheListenerVolume) {
    auto hum = device->loadClip("engineHum");
    ASSERT_TRUE(hum);
    EXPECT_EQ(peakOver(*device), 0.0f);  // silence before anything plays

    device->play(1, *hum, 1.0f, 1.0f, true);
    EXPECT_TRUE(device->sounding(1));
    const float full = peakOver(*device);
    EXPECT_GT(full, 0.2f);

    device->setVolume(1, 0.25f);
    const float quarter = settledPeak(*device);
    EXPECT_LT(quarter, full * 0.5f);
    EXPECT_GT(quarter, 0.0f);
    device->setVolume(1, 1.0f);

    device->setListenerVolume(0.0f);
    EXPECT_EQ(settledPeak(*device), 0.0f);
    device->setListenerVolume(1.0f);
    EXPECT_GT(peakOver(*device), 0.2f);

    device->pause(1);
    EXPECT_FALSE(device->sounding(1));
    EXPECT_EQ(settledPeak(*device), 0.0f);
    device->resume(1);
    EXPECT_TRUE(device->sounding(1));

    device->setPitch(1, 1.8f);  // bends the sound that plays
    EXPECT_GT(peakOver(*device), 0.2f);
    device->stop(1);
    EXPECT_FALSE(device->sounding(1));
    EXPECT_EQ(settledPeak(*device), 0.0f);
}

TEST_F(SdlAudioDeviceTest, OneShotsEndByThemselvesAndGiveTheirChannelBack) {
    auto tick = device->loadClip("coinTick");
    auto hum = device->loadClip("engineHum");
    ASSERT_TRUE(tick && hum);
    device->play(1, *tick, 1.0f, 1.0f, false);
    EXPECT_TRUE(device->sounding(1));
    wait(static_cast<int>(tick->length * 1000) + 200);
    EXPECT_FALSE(device->sounding(1));

    // Every voice taken by a loop: one more sound is left out, with one log line.
    engine::ScopedLogCapture log;
    for (engine::VoiceId v = 10; v < 10 + SdlAudioDevice::kChannels; ++v)
        device->play(v, *hum, 0.1f, 1.0f, true);
    device->play(100, *tick, 1.0f, 1.0f, false);
    device->play(101, *tick, 1.0f, 1.0f, false);
    EXPECT_FALSE(device->sounding(100));
    EXPECT_EQ(log.lines().size(), 1u);
    // Once one stops, its voice serves the next sound (cutting the stopped one's fade short).
    device->stop(10);
    device->play(102, *tick, 1.0f, 1.0f, false);
    EXPECT_TRUE(device->sounding(102));
}

TEST_F(SdlAudioDeviceTest, TheEnginesSourcesPlayThroughIt) {
    engine::World world;
    auto* raw = device.get();
    world.audio().setDevice(std::move(device));
    auto* source = world.createObject("hum")->addComponent<engine::AudioSource>();
    source->clip = world.audio().clip("engineHum");
    ASSERT_TRUE(source->clip);
    source->loop = true;
    source->play();
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(peakOver(*raw), 0.2f);
    world.audio().setListenerVolume(0.0f);
    EXPECT_EQ(settledPeak(*raw), 0.0f);
    world.audio().setListenerVolume(1.0f);
    source->stop();
    EXPECT_EQ(settledPeak(*raw), 0.0f);
}

TEST(SdlAudioDevice, AMissingDriverGivesNoDeviceAndTheReason) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    auto opened = SdlAudioDevice::open();
    EXPECT_FALSE(opened.device);
    EXPECT_FALSE(opened.message.empty());
}
