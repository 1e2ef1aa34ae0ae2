// Sound on the headless device: what plays and for how long (unscaled time, clip lengths),
// loops, one-shots, volumes and the listener volume.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/headless_audio_device.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::AudioSource;
using engine::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The references are bound from world, so world must stay declared first. device is the one the
// world started with: a test that calls setDevice has to go on with the new device instead.
struct AudioWorld : ::testing::Test {
    World world;
    engine::AudioSystem& audio = world.audio();
    engine::HeadlessAudioDevice& device = *audio.headless();
    AudioSource* source = nullptr;

    void SetUp() override {
        // Fixed lengths make the timings below exact: at 60 frames a second, hit lasts 30 frames
        // and siren 120.
        device.setClipLength("hit", 0.5f);
        device.setClipLength("siren", 2.0f);
        source = world.createObject("speaker")->addComponent<AudioSource>();
        // Off, so that the device's record holds only what a test plays itself.
        source->playOnAwake = false;
    }
};

}  // namespace

TEST_F(AudioWorld, ClipPlaysForItsLengthInUnscaledTime) {
    source->clip = audio.clip("hit");
    source->play();
    world.setTimeScale(0);  // a paused game does not pause its sounds
    // 29 frames are about 0.483 s, just short of the 0.5 s clip; the single step that follows
    // reaches its end.
    world.runFrames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29 * kStep, 1e-5f);
    world.step(kStep);
    EXPECT_FALSE(source->isPlaying()) << "0.5 s clip ends after 30 frames at 60 fps";
    EXPECT_EQ(audio.playingCount(), 0);
    ASSERT_EQ(device.played().size(), 1u);
    EXPECT_EQ(device.played()[0].clip, "hit");
    EXPECT_FALSE(device.played()[0].loop);
}

TEST_F(AudioWorld, PlayRestartsLoopsGoOnUntilStopped) {
    source->clip = audio.clip("siren");
    source->loop = true;
    source->play();
    world.advanceSeconds(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.0f, 1e-3f) << "10 s into a 2 s loop is its start";
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    source->loop = false;
    source->play();
    world.advanceSeconds(1.5);
    // 1.5 s have gone by, so without a restart the clip would end 0.5 s from here and the check
    // after 1.9 s would fail.
    source->play();  // from the start again: another full 2 s
    world.advanceSeconds(1.9);
    EXPECT_TRUE(source->isPlaying());
    world.advanceSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    // One looping play and two plain ones. Going round the loop five times in 10 s does not count
    // as playing again.
    EXPECT_EQ(device.timesPlayed("siren"), 3);
}

TEST_F(AudioWorld, OneShotsPlayOverEachOtherAndCountAsPlaying) {
    auto hit = audio.clip("hit");
    source->playOneShot(hit, 0.5f);
    world.runFrames(15);
    // Set after the first one-shot has started, whose recorded volume therefore stays at 0.5. The
    // two sounds started next both record 0.8, as the second one-shot has no scale of its own.
    source->volume = 0.8f;
    source->clip = audio.clip("siren");
    source->play();  // the one-shot goes on beside it
    source->playOneShot(hit);
    // The first one-shot is 15 frames into its 30, with the siren and the second one-shot beside
    // it. After 15 more frames the first is over and two are left.
    EXPECT_EQ(audio.playingCount(), 3);
    world.runFrames(15);
    EXPECT_EQ(audio.playingCount(), 2) << "the first one-shot is over";
    source->stop();
    EXPECT_FALSE(source->isPlaying()) << "stop ends one-shots too";

    ASSERT_EQ(device.played().size(), 3u);
    EXPECT_FLOAT_EQ(device.played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(device.played()[1].volume, 0.8f);
    EXPECT_FLOAT_EQ(device.played()[2].volume, 0.8f);
    source->playOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioWorld, VolumeAndMuteReachPlayingSoundsAndTheListenerVolumeIsGlobal) {
    source->clip = audio.clip("siren");
    source->play();
    // The voice is kept from the record so that the device can be asked about this very sound.
    // Changes to the source are checked after a step, which carries them to the device.
    const auto voice = device.played().back().voice;
    source->volume = 0.25f;
    world.step(kStep);
    EXPECT_FLOAT_EQ(device.volumeOf(voice), 0.25f);
    source->mute = true;
    world.step(kStep);
    EXPECT_FLOAT_EQ(device.volumeOf(voice), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muted, not stopped";
    source->volume = 7.0f;
    source->mute = false;
    world.step(kStep);
    EXPECT_FLOAT_EQ(device.volumeOf(voice), 1.0f) << "volumes stay within 0..1";

    struct Case {
        float set, expect;
    };
    // Values outside 0..1 are cut to the nearer end, -3 to 0 and 4 to 1, and the system and the
    // device must agree on the result.
    for (auto c : {Case{0, 0}, Case{1, 1}, Case{0.5f, 0.5f}, Case{-3, 0}, Case{4, 1}}) {
        audio.setListenerVolume(c.set);
        EXPECT_EQ(audio.listenerVolume(), c.expect);
        EXPECT_EQ(device.listenerVolume(), c.expect);
    }
}

TEST_F(AudioWorld, PauseHoldsThePlaceAndUnpauseGoesOn) {
    source->clip = audio.clip("hit");
    source->play();
    world.runFrames(15);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    // 120 frames are four times the clip's length, yet none of them count while it is paused: 15
    // frames before and 14 after make 29, and the 30th ends it.
    world.runFrames(120);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    world.runFrames(14);
    EXPECT_TRUE(source->isPlaying());
    world.step(kStep);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioWorld, SourcesFollowTheirObjectsLife) {
    // playOnAwake plays when the source comes alive, and again each time it is enabled.
    engine::GameObject* ambient = world.createObject("ambient");
    AudioSource* bg = nullptr;
    {
        // The scope holds back the source's coming alive until clip and loop are set. Without it,
        // playOnAwake would find no clip to play.
        World::BuildScope build(world);
        bg = ambient->addComponent<AudioSource>();
        bg->clip = audio.clip("bgCity");
        bg->loop = true;
    }
    EXPECT_TRUE(bg->isPlaying());
    ambient->setActive(false);
    EXPECT_FALSE(bg->isPlaying()) << "deactivating the object stops its sounds";
    ambient->setActive(true);
    EXPECT_TRUE(bg->isPlaying());
    // Once on coming alive and once on being enabled again; the second is a new play, not a
    // resumed one.
    EXPECT_EQ(device.timesPlayed("bgCity"), 2);

    engine::ScopedLogCapture log;
    ambient->setActive(false);
    bg->play();
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_TRUE(log.contains("cannot play while disabled"));

    // The siren is 2 s long and has only just begun, so it cannot have ended by itself: the
    // destroyed source must have stopped it.
    source->clip = audio.clip("siren");
    source->play();
    world.destroy(&source->gameObject());
    world.step(kStep);
    world.step(kStep);
    EXPECT_EQ(audio.playingCount(), 0);
    EXPECT_FALSE(device.stopped().empty());
}

TEST_F(AudioWorld, ClipLibraryLoadsEachNameOnce) {
    auto coin = audio.clip("coin");
    ASSERT_TRUE(coin);
    // The same pointer comes back, so sources asking for one name share one clip.
    EXPECT_EQ(audio.clip("coin"), coin);
    EXPECT_EQ(audio.clip("hit")->length, 0.5f) << "a length set on the device wins";
    EXPECT_EQ(audio.clip(""), nullptr);
    // Headless lengths are plausible for what the name says.
    EXPECT_LT(engine::HeadlessAudioDevice::guessLength("ButtonClick"), 0.5f);
    EXPECT_GT(engine::HeadlessAudioDevice::guessLength("policeSiren"), 2.0f);
    EXPECT_GT(engine::HeadlessAudioDevice::guessLength("BgSounds"), 10.0f);
    // A name that gives no hint of its length is taken as one second.
    EXPECT_EQ(engine::HeadlessAudioDevice::guessLength("whatever"), 1.0f);

    // A device that has no such sound: null and one log line, also when asked again.
    struct Silent final : engine::AudioDevice {
        engine::AudioClipPtr loadClip(const std::string&) override { return nullptr; }
        void play(engine::VoiceId, const engine::AudioClip&, float, float, bool) override {}
        void stop(engine::VoiceId) override {}
        void setVolume(engine::VoiceId, float) override {}
        void pause(engine::VoiceId) override {}
        void resume(engine::VoiceId) override {}
        void setListenerVolume(float) override {}
    };
    // From here on the fixture's device reference is not to be used, as the system has been given
    // another device.
    audio.setDevice(std::make_unique<Silent>());
    EXPECT_EQ(audio.headless(), nullptr);
    engine::ScopedLogCapture log;
    EXPECT_EQ(audio.clip("missing"), nullptr);
    EXPECT_EQ(audio.clip("missing"), nullptr);
    // The failed lookup is remembered too: the second request gives null again without adding a
    // line.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioWorld, PitchBendsAPlayingSoundAndWhatIsLeftOfIt) {
    source->clip = audio.clip("siren");  // 2 s at pitch 1
    source->play();
    world.advanceSeconds(0.5);
    source->pitch = 2.0f;  // the remaining 1.5 s now take 0.75 s
    world.step(kStep);
    EXPECT_FLOAT_EQ(device.pitchOf(device.played().back().voice), 2.0f);
    // With the step before it, about 0.62 s of the 0.75 s have passed, so the siren still sounds;
    // 0.2 s more takes it past the end.
    world.advanceSeconds(0.6);
    EXPECT_TRUE(source->isPlaying());
    world.advanceSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
}

// A button that loads another scene destroys its own click with it; the click still sounds.
TEST_F(AudioWorld, DestroyingASourceLetsAShortSoundPlayOutAndStopsTheRest) {
    struct Case {
        const char* clip;
        bool loop;
        bool playsOut;
    };
    // A clip of 0.5 s or less may finish after its source is gone, but the 2 s siren is cut off. A
    // looping click is stopped however short it is, since it would not end by itself.
    for (const Case& c : {Case{"ButtonClick", false, true}, Case{"hit", false, true},
                          Case{"siren", false, false}, Case{"ButtonClick", true, false}}) {
        SCOPED_TRACE(c.clip + std::string(c.loop ? " looping" : ""));
        // Clears what earlier cases left behind, so that stopped() speaks for this case alone.
        device.clearRecord();
        auto* s = world.createObject("button")->addComponent<AudioSource>();
        s->clip = audio.clip(c.clip);
        s->loop = c.loop;
        s->play();
        world.step(kStep);
        world.destroy(&s->gameObject());
        world.step(kStep);
        EXPECT_EQ(device.stopped().empty(), c.playsOut);
        // This holds for a sound that plays out as well: the device finishes it while the system
        // has already let go of it.
        EXPECT_EQ(audio.playingCount(), 0) << "the system no longer counts it";
    }
}

// The window's sound device opens a few frames into the first scene: what is under way then
// goes on, on the new device, and what has ended stays ended.
TEST_F(AudioWorld, ANewDeviceTakesOverTheVoicesStillSounding) {
    source->clip = audio.clip("siren");
    source->loop = true;
    source->play();
    auto* shot = world.createObject("shot")->addComponent<AudioSource>();
    shot->playOnAwake = false;
    shot->clip = audio.clip("hit");
    shot->play();
    auto* paused = world.createObject("paused")->addComponent<AudioSource>();
    paused->playOnAwake = false;
    paused->clip = audio.clip("siren");
    paused->play();
    world.advanceSeconds(0.25);
    // Paused at 0.25 s, so this siren still has 1.75 s left when the device changes.
    paused->pause();
    world.advanceSeconds(0.5);  // the 0.5 s hit has ended, the loop goes on

    auto next = std::make_unique<engine::HeadlessAudioDevice>();
    // The reference is taken first because setDevice takes over the pointer.
    engine::HeadlessAudioDevice& now = *next;
    audio.setDevice(std::move(next));
    // The loop and the paused siren move over, and the finished hit does not. The paused voice has
    // to be known to the new device as well, or unPause below would have nothing to resume.
    ASSERT_EQ(now.played().size(), 2u);
    EXPECT_EQ(now.played()[0].clip, "siren");
    EXPECT_TRUE(now.played()[0].loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_FALSE(paused->isPlaying());
    EXPECT_EQ(now.played()[1].clip, "siren");
    paused->unPause();
    EXPECT_TRUE(paused->isPlaying());
    source->stop();
    EXPECT_FALSE(now.stopped().empty());
}

// [Placed sounds] A source with a spatial blend is heard from the camera: by its side, fainter
// with distance, higher while it comes closer and lower as it goes away.
namespace {

struct PlacedWorld : AudioWorld {
    void SetUp() override {
        AudioWorld::SetUp();
        engine::GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<engine::Camera>();
        device.setClipLength("car", 2.0f);
        source->clip = audio.clip("car");
        source->loop = true;
        source->spatialBlend = 1.0f;
        source->minDistance = 5.0f;
        source->maxDistance = 100.0f;
    }
    engine::VoiceId voice() const { return device.played().back().voice; }
    void at(glm::vec3 p) { source->transform().localPosition = p; }
};

}  // namespace

TEST_F(PlacedWorld, ASourceIsHeardFromItsSideAndFainterFarAway) {
    const struct {
        glm::vec3 at;
        float panFrom, panTo;
        float volumeFrom, volumeTo;
    } cases[] = {
        {{0, 0, 3}, -0.01f, 0.01f, 0.99f, 1.0f},    // ahead, within the near range
        {{8, 0, 0}, 0.99f, 1.0f, 0.6f, 0.65f},      // beside, on the right: only the right
        {{-4, 0, 4}, -0.72f, -0.69f, 0.85f, 0.9f},  // ahead on the left
        {{0, 0, 40}, -0.01f, 0.01f, 0.12f, 0.13f},  // far ahead
        {{0, 0, 99}, -0.01f, 0.01f, 0.0f, 0.003f},  // at the far edge: nearly nothing
        {{0, 0, 300}, -0.01f, 0.01f, 0.0f, 0.0f},   // beyond it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        source->stop();
        at(c.at);
        source->play();
        EXPECT_GE(device.played().back().pan, c.panFrom) << "placed from its first sample";
        EXPECT_LE(device.played().back().pan, c.panTo);
        world.step(kStep);
        EXPECT_GE(device.panOf(voice()), c.panFrom);
        EXPECT_LE(device.panOf(voice()), c.panTo);
        EXPECT_GE(device.volumeOf(voice()), c.volumeFrom);
        EXPECT_LE(device.volumeOf(voice()), c.volumeTo);
    }
    // Without a spatial blend the same source is in the middle at its own volume.
    source->stop();
    source->spatialBlend = 0.0f;
    at({8, 0, 40});
    source->play();
    world.step(kStep);
    EXPECT_EQ(device.panOf(voice()), 0.0f);
    EXPECT_FLOAT_EQ(device.volumeOf(voice()), 1.0f);
}

TEST_F(PlacedWorld, APassingSourceRisesInPitchThenFalls) {
    source->pitch = 0.8f;  // its own pitch, bent by the approach
    at({2, 0, 60});
    source->play();
    float approaching = 0, leaving = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // 60 units a second towards the camera and on past it.
        at({2, 0, 60.0f - static_cast<float>(frame)});
        world.step(kStep);
        if (frame == 40) approaching = device.pitchOf(voice());
        if (frame == 110) leaving = device.pitchOf(voice());
    }
    EXPECT_NEAR(approaching, 0.8f * 343.0f / (343.0f - 60.0f), 0.02f);
    EXPECT_NEAR(leaving, 0.8f * 343.0f / (343.0f + 60.0f), 0.02f);
    // A cut (the camera jumps to another view) bends nothing.
    const float before = device.pitchOf(voice());
    at({2, 0, 30});
    world.step(kStep);
    EXPECT_FLOAT_EQ(device.pitchOf(voice()), before);
    // Standing still, it is at its own pitch again.
    for (int frame = 0; frame < 30; ++frame) world.step(kStep);
    EXPECT_NEAR(device.pitchOf(voice()), 0.8f, 0.01f);
    source->dopplerLevel = 0.0f;
    at({2, 0, 10});
    world.step(kStep);
    EXPECT_NEAR(device.pitchOf(voice()), 0.8f, 1e-4f) << "no doppler asked for";
}

// Fifty coins in one frame: one voice, louder and brighter, not fifty.
TEST_F(AudioWorld, OneShotsOfOneFrameAreOneFullerVoice) {
    device.setClipLength("coin", 0.4f);
    auto coin = audio.clip("coin");
    source->volume = 0.5f;
    source->playOneShot(coin);
    const float alone = device.played().back().volume;
    for (int i = 0; i < 49; ++i) source->playOneShot(coin);
    world.step(kStep);
    ASSERT_EQ(device.timesPlayed("coin"), 1);
    const auto v = device.played().back().voice;
    EXPECT_GT(device.volumeOf(v), alone * 1.5f);
    EXPECT_LE(device.volumeOf(v), 1.0f);
    EXPECT_NEAR(device.pitchOf(v), std::exp2(4.0f / 12.0f), 1e-4f) << "up to four semitones";
    EXPECT_EQ(audio.playingCount(), 1);
    // The next frame's coin is a voice of its own; another clip or source never merges.
    source->playOneShot(coin);
    source->playOneShot(audio.clip("hit"));
    world.createObject("other")->addComponent<AudioSource>()->playOneShot(coin);
    EXPECT_EQ(device.timesPlayed("coin"), 3);
    EXPECT_EQ(device.timesPlayed("hit"), 1);
}

TEST_F(AudioWorld, BusesReachTheDeviceAndStayAsSet) {
    source->clip = audio.clip("hit");
    source->bus = engine::AudioBus::Interface;
    source->play();
    EXPECT_EQ(device.played().back().bus, engine::AudioBus::Interface);
    audio.setBusVolume(engine::AudioBus::Music, 0.25f);
    audio.setBusVolume(engine::AudioBus::Effects, 7.0f);
    EXPECT_FLOAT_EQ(device.busVolume(engine::AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(audio.busVolume(engine::AudioBus::Effects), 1.0f) << "0..1";
    auto next = std::make_unique<engine::HeadlessAudioDevice>();
    engine::HeadlessAudioDevice& now = *next;
    audio.setDevice(std::move(next));
    EXPECT_FLOAT_EQ(now.busVolume(engine::AudioBus::Music), 0.25f) << "a new device hears them";
    ASSERT_EQ(now.played().size(), 1u);
    EXPECT_EQ(now.played()[0].bus, engine::AudioBus::Interface);
}
