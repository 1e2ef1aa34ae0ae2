// The bike's engine and brake during a ride: the hum starts with the ride and rises in pitch
// with speed, holds while the ride is paused, the brake squeals only at speed, and both end
// with the crash.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/headless_audio_device.h"
#include "ride/ride_fixture.h"
#include "run_ui/bike_engine_sound.h"
#include "scenes/gameplay_sounds.h"

using ridetest::RideFixture;

namespace {

// Runs rides on the gameplay scene through key presses and simulated time, then reads the outcome
// from two places: the AudioSource components tell whether a sound is playing, and the headless
// device tells how often a clip was started and at what pitch. The ride tests call load() before
// they touch the bike or its sounds. The last test needs no ride and checks the mapping from speed
// to pitch on a bare component.
class EngineSoundTest : public RideFixture {
protected:
    BikeEngineSound* sound() { return world.findObjectOfType<BikeEngineSound>(); }
    engine::HeadlessAudioDevice& device() { return *world.audio().headless(); }
    // The pitch the device was last told for the hum.
    float humPitch() {
        // Takes the first hum entry in the device's play record, which is enough as long as the
        // hum is started only once. With no such entry the result is 0.
        for (const auto& p : device().played())
            if (p.clip == scenes::clips::kEngineHum) return device().pitchOf(p.voice);
        return 0.0f;
    }
};

TEST_F(EngineSoundTest, TheHumRisesWithSpeedAndEndsWithTheCrash) {
    load();
    ASSERT_NE(sound(), nullptr);
    engine::AudioSource* hum = sound()->hum.get();
    ASSERT_TRUE(hum && hum->isPlaying());
    EXPECT_EQ(device().timesPlayed(scenes::clips::kEngineHum), 1);
    EXPECT_TRUE(hum->loop);

    seconds(1.0);
    const float slow = humPitch();
    const float slowSpeed = bike()->currentSpeed;
    input.press("w");
    seconds(4.0);
    const float fast = humPitch();
    // Stops the test unless the bike has gained more than 10 in speed, because the pitch
    // comparison below would prove nothing without it.
    ASSERT_GT(bike()->currentSpeed, slowSpeed + 10.0f);
    EXPECT_GT(fast, slow + 0.2f) << "at " << slowSpeed << " and " << bike()->currentSpeed;
    EXPECT_NEAR(fast, sound()->pitchAt(bike()->currentSpeed), 0.05f);
    EXPECT_EQ(device().timesPlayed(scenes::clips::kEngineHum), 1) << "one hum, bent, not restarted";

    ASSERT_TRUE(crashIntoVan());
    step(2);
    EXPECT_FALSE(hum->isPlaying());
    // The extra second catches a hum that falls silent at the crash and then starts again.
    seconds(1.0);
    EXPECT_FALSE(hum->isPlaying()) << "the wreck does not hum";
}

TEST_F(EngineSoundTest, TheBrakeSquealsAtSpeedOnlyAndStopsWhenLetGo) {
    load();
    engine::AudioSource* brake = sound()->brake.get();
    ASSERT_TRUE(brake && brake->clip);
    input.press("s");  // braking from a roll below the squeal speed
    seconds(0.5);
    EXPECT_EQ(device().timesPlayed(scenes::clips::kBrakeSqueal), 0);
    input.release("s");
    input.press("w");
    seconds(3.0);
    ASSERT_GT(bike()->currentSpeed, sound()->squealSpeed);
    input.press("s");
    step(2);
    EXPECT_TRUE(brake->isPlaying());
    EXPECT_EQ(device().timesPlayed(scenes::clips::kBrakeSqueal), 1);
    input.release("s");
    step(2);
    EXPECT_FALSE(brake->isPlaying());
}

TEST_F(EngineSoundTest, APausedRideHoldsTheHum) {
    load();
    engine::AudioSource* hum = sound()->hum.get();
    world.setTimeScale(0);
    step(2);
    EXPECT_FALSE(hum->isPlaying());
    world.setTimeScale(1);
    step(2);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(device().timesPlayed(scenes::clips::kEngineHum), 1) << "resumed, not restarted";
}

TEST(BikeEngineSound, PitchRunsFromIdleToTopAndIgnoresNonsense) {
    BikeEngineSound s;
    EXPECT_FLOAT_EQ(s.pitchAt(0.0f), s.idlePitch);
    EXPECT_FLOAT_EQ(s.pitchAt(s.topSpeed), s.topPitch);
    EXPECT_FLOAT_EQ(s.pitchAt(s.topSpeed * 3), s.topPitch);
    // Speed counts by its size: half the top speed backwards gives the same pitch as half the top
    // speed forwards.
    EXPECT_FLOAT_EQ(s.pitchAt(-s.topSpeed / 2), s.pitchAt(s.topSpeed / 2));
    EXPECT_FLOAT_EQ(s.pitchAt(std::nanf("")), s.idlePitch);
}

}  // namespace
