// The ride's sound bank on the gameplay scene's "Canvas": five silent sources made at start, in
// order, from the scene's clips; the crash sounds on the hit source.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/headless_audio_device.h"
#include "ride/ride_fixture.h"
#include "ride/bus_sound_controller.h"
#include "scenes/gameplay_sounds.h"

using ridetest::RideFixture;

namespace {

// Checks the sound bank that a loaded ride publishes through the static SoundHandler. The first
// test compares the sources found on the bank's object with the bank's own handles, and the second
// crashes the bike and looks at the hit source. Both load the ride first, since the handle is read
// from it.
class BankTest : public RideFixture {};

TEST_F(BankTest, StartMakesFiveSilentSourcesInOrder) {
    load(0, 0, false);
    BusSoundController* bank = GamePlayController::SoundHandler.get();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(&bank->gameObject(), world.find("Canvas"));
    // The rows of the table below stand in the order expected from this list, so reordering how
    // the bank adds its sources fails the test.
    const std::vector<engine::AudioSource*> made =
        bank->gameObject().getComponents<engine::AudioSource>();
    const struct {
        engine::AudioSource* source;
        const char* clip;
    } expected[] = {
        {bank->hitSource.get(), scenes::clips::kCrash},
        {bank->CrossSource.get(), scenes::clips::kScoreBlip},
        {bank->policeSource.get(), scenes::clips::kSiren},
        {bank->CoinsCollect.get(), scenes::clips::kCoinCollect},
        {bank->BoostSound.get(), scenes::clips::kBoost},
    };
    // Must stop the test on a mismatch, because the loop indexes the five-row table by this list's
    // size.
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(expected[i].clip);
        EXPECT_EQ(made[i], expected[i].source);
        // Asserted before the clip's name is read through it.
        ASSERT_TRUE(made[i]->clip);
        EXPECT_EQ(made[i]->clip->name, expected[i].clip);
        EXPECT_FALSE(made[i]->isPlaying());
        EXPECT_FALSE(made[i]->loop);
    }
    EXPECT_FALSE(bank->boost);
    EXPECT_EQ(world.audio().playingCount(), 2) << "nothing but the engine's hum and the wind";
    EXPECT_EQ(bank->CrossSource->bus, engine::AudioBus::Interface) << "the HUD's count";
}

TEST_F(BankTest, TheCrashSoundsOnTheHitSource) {
    load(0, 0, false);
    BusSoundController* bank = GamePlayController::SoundHandler.get();
    ASSERT_TRUE(crashIntoVan());
    EXPECT_TRUE(bank->hitSource->isPlaying());
    // The count catches a crash sound started twice, which isPlaying() alone would not show.
    EXPECT_EQ(world.audio().headless()->timesPlayed(scenes::clips::kCrash), 1);
}

}  // namespace
