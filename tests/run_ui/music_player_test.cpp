// The session's music: the menus' theme in the menus, the ride's tracks in the ride (the next
// one at each ride), crossfaded, kept through the loading scene, stepped back under a pause,
// and waiting where it is while something else holds the sounds.
#include "run_ui/music_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/headless_audio_device.h"
#include "ride/ride_fixture.h"

using ridetest::RideFixture;

namespace {

class MusicTest : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        player = MusicPlayer::install(world);
    }
    engine::HeadlessAudioDevice& device() { return *world.audio().headless(); }
    // The music sources that play now, by clip.
    std::vector<std::string> sounding() {
        std::vector<std::string> out;
        for (auto* s : player->gameObject().getComponents<engine::AudioSource>())
            if (s->isPlaying()) out.push_back(s->clip->name);
        std::sort(out.begin(), out.end());
        return out;
    }
    float loudest() {
        float v = 0;
        for (auto* s : player->gameObject().getComponents<engine::AudioSource>())
            if (s->isPlaying()) v = std::max(v, s->volume);
        return v;
    }
    void menu() {
        ASSERT_TRUE(world.loadSceneNow("MainMenu"));
        step();
    }
    MusicPlayer* player = nullptr;
};

}  // namespace

TEST_F(MusicTest, MenusAndRidesHaveTheirOwnMusicCrossfaded) {
    EXPECT_EQ(MusicPlayer::install(world), player) << "one player a session";
    menu();
    EXPECT_EQ(player->playing(), "musicMenu");
    ASSERT_EQ(device().played().size(), 1u);
    EXPECT_TRUE(device().played()[0].loop);
    EXPECT_EQ(device().played()[0].bus, engine::AudioBus::Music);
    seconds(3.0);
    EXPECT_FLOAT_EQ(loudest(), player->volume) << "faded in";

    // The loading scene keeps the menu's music; the ride crossfades to its own.
    ASSERT_TRUE(world.loadSceneNow("VEXAInGameLoadingAnimated"));
    step(10);
    EXPECT_EQ(player->playing(), "musicMenu");
    load();
    EXPECT_EQ(player->playing(), "musicRide1");
    seconds(1.0);
    EXPECT_EQ(sounding(), (std::vector<std::string>{"musicMenu", "musicRide1"})) << "crossfading";
    seconds(1.5);
    EXPECT_EQ(sounding(), std::vector<std::string>{"musicRide1"});
    EXPECT_TRUE(player->gameObject().activeSelf()) << "it outlives the scenes";

    // Back in the menu, then the next ride: the next of the ride's tracks.
    menu();
    EXPECT_EQ(player->playing(), "musicMenu");
    load();
    EXPECT_EQ(player->playing(), "musicRide2");
    // After its passes a track gives way to the next.
    const float pass = world.audio().clip("musicRide2")->length;
    seconds(static_cast<double>(player->passesPerTrack * pass) + 0.5);
    EXPECT_EQ(player->playing(), "musicRide3");
}

TEST_F(MusicTest, APauseStepsTheMusicBackAndAHoldKeepsItWhereItIs) {
    menu();
    seconds(3.0);
    world.setTimeScale(0);  // the pause panel
    seconds(1.0);
    EXPECT_TRUE(player->ducked());
    EXPECT_NEAR(loudest(), player->volume * player->duckedShare, 1e-4f);
    world.setTimeScale(1);
    seconds(1.0);
    EXPECT_FLOAT_EQ(loudest(), player->volume);

    // A shown ad pauses every playing source and gives them back when it closes; a scene
    // loaded under it waits for its music until then.
    std::vector<engine::AudioSource*> held;
    for (auto* s : world.findObjectsOfType<engine::AudioSource>())
        if (s->isPlaying()) {
            s->pause();
            held.push_back(s);
        }
    load();
    seconds(2.0);
    EXPECT_TRUE(player->held());
    EXPECT_EQ(player->playing(), "musicMenu");
    EXPECT_TRUE(sounding().empty());
    for (auto* s : held) s->unPause();
    step();
    EXPECT_EQ(player->playing(), "musicRide1");
}
