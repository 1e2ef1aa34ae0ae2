// The bike's engine and brake during a ride: the hum starts with the ride and rises in pitch
// with speed, holds while the ride is paused, the brake squeals only at speed, and both end
// with the crash.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio.h"
#include "engine/headless_audio_device.h"
#include "ride/ride_fixture.h"
#include "run_ui/bike_engine_sound.h"
#include "scenes/gameplay_sounds.h"

using ridetest::RideFixture;

namespace {

// Rides the gameplay scene on scripted keys and judges the sound from two sides: the audio
// sources' own state and the headless device's record of what was played. The play counts tell a
// sound that was bent or resumed from one started afresh. Queued keys take effect at the start of
// the next frame, so frames must run before their effect is checked. The pitch and wind curves are
// tested on a bare BikeEngineSound, without a scene.
class EngineSoundTest : public RideFixture {
protected:
    BikeEngineSound* sound() { return world.findObjectOfType<BikeEngineSound>(); }
    engine::HeadlessAudioDevice& device() { return *world.audio().headless(); }
    // The pitch the device was last told for the hum.
    float humPitch() {
        // Takes the first voice that played the hum, which is the one still sounding as long as
        // the hum is started once per ride; 0 means it was never played.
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
    ASSERT_GT(bike()->currentSpeed, slowSpeed + 10.0f);
    EXPECT_GT(fast, slow + 0.2f) << "at " << slowSpeed << " and " << bike()->currentSpeed;
    EXPECT_NEAR(fast, sound()->pitchAt(bike()->currentSpeed), 0.05f);
    EXPECT_EQ(device().timesPlayed(scenes::clips::kEngineHum), 1) << "one hum, bent, not restarted";

    ASSERT_TRUE(crashIntoVan());
    step(2);
    EXPECT_FALSE(hum->isPlaying());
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
    // The throttle stays down to the end, so the squeal further on is heard with w and s held
    // together.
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
    // Frames still run at time scale 0, which gives the sound a chance to notice the pause.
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
    EXPECT_FLOAT_EQ(s.pitchAt(-s.topSpeed / 2), s.pitchAt(s.topSpeed / 2));
    // NaN fails every ordered comparison, so a plain clamp could let it through to the device; it
    // has to come out as idle.
    EXPECT_FLOAT_EQ(s.pitchAt(std::nanf("")), s.idlePitch);
}

}  // namespace

TEST_F(EngineSoundTest, TheWindRisesWithSpeedAndTheBoostRoarsWhileItBurns) {
    load();
    BikeEngineSound* s = sound();
    engine::AudioSource* wind = s->wind.get();
    engine::AudioSource* roar = s->boostRoar.get();
    ASSERT_TRUE(wind && roar && s->boostWhoosh);
    seconds(0.5);
    EXPECT_TRUE(wind->isPlaying());
    const float calm = wind->volume;
    input.press("w");
    seconds(4.0);
    EXPECT_GT(wind->volume, calm + 0.1f) << "at " << bike()->currentSpeed;
    EXPECT_NEAR(wind->volume, s->windAt(bike()->currentSpeed), 0.01f);
    EXPECT_EQ(wind->spatialBlend, 0.0f) << "the rider's own sounds are in the middle";

    // The tank is filled directly, so the meter is told to refresh before the key asks for the
    // boost.
    NitrousIndicator::NitrousCount = 100;
    NitrousIndicator::Static->UpdateNitrousDisplay();
    // Press and release need a step between them: queued together, both would be applied in one
    // frame.
    input.press("lshift");
    step();
    input.release("lshift");
    step();
    ASSERT_TRUE(bike()->isBoostApply);
    step();  // heard from the frame after the meter applies it
    EXPECT_EQ(device().timesPlayed(scenes::clips::kBoost), 1) << "the whoosh as it fires";
    EXPECT_TRUE(roar->isPlaying());
    // This load lets the run begin, so traffic may appear, and a crash could end the ride before
    // the boost burns out.
    ghostRider();
    ASSERT_TRUE(stepUntil([&] { return !bike()->isBoostApply; }, 20));
    step();
    EXPECT_FALSE(roar->isPlaying()) << "the roar ends with the boost";
    EXPECT_EQ(device().timesPlayed(scenes::clips::kExhaustRoar), 1);
}

// At windSpeed itself the wind is still silent; it reaches windVolume at topSpeed and grows no
// further at twice that. NaN comes out as silence.
TEST(BikeEngineSound, TheWindIsSilentSlowAndFullAtTopSpeed) {
    BikeEngineSound s;
    EXPECT_EQ(s.windAt(0.0f), 0.0f);
    EXPECT_EQ(s.windAt(s.windSpeed), 0.0f);
    EXPECT_FLOAT_EQ(s.windAt(s.topSpeed), s.windVolume);
    EXPECT_FLOAT_EQ(s.windAt(s.topSpeed * 2), s.windVolume);
    EXPECT_EQ(s.windAt(std::nanf("")), 0.0f);
}
