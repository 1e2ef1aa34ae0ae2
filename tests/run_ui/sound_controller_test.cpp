// The effects player: two channels where only the first is asked whether it plays, the count-ups'
// tick spaced out, and the ambient sounds switched off in the first two scenes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <string>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/headless_audio_device.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "run_ui/sound_controller.h"
#include "scenes/gameplay_sounds.h"

using engine::AudioSource;

namespace {

// Plays effects on a headless device and checks which channel carries which clip, what the device
// recorded and how far a source has played. The fixture gives three clips a known length, builds
// the ride sounds and runs one frame before any test acts. SoundController::Static outlives each
// test's world, so it is cleared at the end, both in the fixture and in the test that makes its
// own world.
constexpr float kStep = 1.0f / 60.0f;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The channel test's timing rests on these half-second lengths.
        device.setClipLength("a", 0.5f);
        device.setClipLength("b", 0.5f);
        device.setClipLength("c", 0.5f);
        GameObject* canvas = world.createObject("Canvas");
        effects = scenes::buildRideSounds(world, *canvas).effects;
        world.step(kStep);
    }
    void TearDown() override { SoundController::Static = nullptr; }
    using GameObject = engine::GameObject;

    AudioSource* channel(int i) { return effects->audioSources[static_cast<std::size_t>(i)].get(); }
    // Gives an empty string for a silent channel, so one comparison covers both which clip plays
    // and whether any does.
    std::string playing(int i) {
        AudioSource* s = channel(i);
        return s->isPlaying() && s->clip ? s->clip->name : "";
    }

    engine::World world;
    // Bound to the device owned by world, so world must stay declared above it.
    engine::HeadlessAudioDevice& device = *world.audio().headless();
    SoundController* effects = nullptr;
};

TEST_F(EffectsTest, OnlyChannelZeroIsAskedWhetherItPlays) {
    ASSERT_EQ(SoundController::Static.get(), effects);
    // Each clip lasts 0.5 s. "a" starts at 0, "b" at 0.1 and "c" at 0.2, so after the wait, at
    // 0.65 s, "a" is over and "c" runs until 0.7. Had "c" kept the place of "b", it would have
    // ended at 0.6 and channel 1 would be silent.
    const struct {
        const char* clip;
        float waitAfter;  // seconds
        const char* channel0;
        const char* channel1;
    } steps[] = {
        {"a", 0.1f, "a", ""},      {"b", 0.1f, "a", "b"},  // channel 0 busy: channel 1
        {"c", 0.1f, "a", "c"},      // both busy: channel 1 again, from the start
        {nullptr, 0.35f, "", "c"},  // "a" is over
        {"a", 0.0f, "a", "c"},      // channel 0 is free again
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.clip ? s.clip : "wait");
        if (s.clip) effects->swithAudioSources(world.audio().clip(s.clip));
        world.advanceSeconds(s.waitAfter, kStep);
        EXPECT_EQ(playing(0), s.channel0);
        EXPECT_EQ(playing(1), s.channel1);
    }
    effects->swithAudioSources(nullptr);  // no clip, no sound, no channel taken
    // Both channels still play what the last row left, so the null call neither stopped nor
    // started one.
    EXPECT_EQ(world.audio().playingCount(), 2);
}

TEST_F(EffectsTest, EachEffectPlaysItsClip) {
    struct Case {
        const char* name;
        std::function<void()> play;
        const char* clip;
    };
    const std::vector<Case> cases{
        {"click", [this] { effects->PlayClickSound(); }, scenes::clips::kClick},
        {"crash", [this] { effects->PlayBIKECrashSound(); }, scenes::clips::kCrash},
        {"pickup", [this] { effects->PlayPowerPickUp(); }, scenes::clips::kPickup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.play();
        ASSERT_FALSE(device.played().empty());
        // The device records clips in the order they start, so the last entry is the one just
        // triggered.
        EXPECT_EQ(device.played().back().clip, c.clip);
        world.advanceSeconds(3, kStep);
    }
    const std::size_t before = device.played().size();
    effects->playBrakeSound();
    effects->PlaySlider();
    EXPECT_EQ(device.played().size(), before) << "brake and slider sounds are silent";
}

// A count-up asks for the tick every frame: it ticks at most every kTickGap, from its start, a
// soft tick on the interface's bus rather than a buzz.
TEST_F(EffectsTest, TheCountUpsTickIsSoftAndSpaced) {
    AudioSource* tick = effects->gameObject().getComponent<AudioSource>();
    EXPECT_EQ(tick->bus, engine::AudioBus::Interface);
    EXPECT_LT(tick->volume, 1.0f);
    std::vector<int> ticks;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = device.timesPlayed(scenes::clips::kTallyTick);
        effects->playCoinHit();
        if (device.timesPlayed(scenes::clips::kTallyTick) > before) {
            ticks.push_back(frame);
            EXPECT_EQ(tick->time(), 0.0f) << "from its start";
        }
        world.step(kStep);
    }
    // 75 ms apart at 60 frames a second: every fifth frame, 12 ticks in the second.
    ASSERT_EQ(ticks.size(), 12u);
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 5);
    EXPECT_LE(world.audio().playingCount(), 1);
}

TEST(EffectsScenes, AmbientSoundsAreOffInTheFirstTwoScenesOfTheBuildList) {
    engine::World world;
    // The order of these add calls is the build order the rule depends on; all three scenes are
    // built alike, so only their position can make the difference.
    for (const char* name : {"First", "Second", "Third"})
        world.scenes().add(name, [](engine::World& w) {
            engine::GameObject* bg = w.createObject("BgSounds");
            w.createObject("SoundController")->addComponent<SoundController>()->BgSoundsObj = bg;
        });
    const struct {
        const char* scene;
        bool ambient;
    } cases[] = {{"First", false}, {"Second", false}, {"Third", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(world.loadSceneNow(c.scene));
        // The controller gets its first frame before the ambient object is checked.
        world.step(kStep);
        ASSERT_NE(SoundController::Static.get(), nullptr);
        EXPECT_EQ(SoundController::Static->BgSoundsObj->activeSelf(), c.ambient);
    }
    SoundController::Static = nullptr;
}

}  // namespace
