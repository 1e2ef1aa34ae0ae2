// The button click: one silent source made from the scene's clip, the static following the most
// recently started controller, and a controller without a clip changing nothing.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/world.h"
#include "common/button_sound_controller.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST(ButtonSound, TheLatestControllerWithAClipGivesTheClickSource) {
    engine::World world;
    const struct {
        const char* name;
        bool clip;
        const char* clickOf;  // the object whose source the static is afterwards
    } cases[] = {{"Menu", true, "Menu"}, {"Shop", true, "Shop"}, {"Silent", false, "Shop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* o = world.createObject(c.name);
        auto* controller = o->addComponent<ButtonSoundController>();
        if (c.clip) controller->ButtonAudioClip = world.audio().clip("buttonClick");
        world.step(kStep);
        EXPECT_EQ(o->getComponents<engine::AudioSource>().size(), c.clip ? 1u : 0u);
        engine::AudioSource* click = ButtonSoundController::ButtonAudioSource.get();
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->gameObject().name, c.clickOf);
        EXPECT_FALSE(click->isPlaying()) << "silent until a button plays it";
        EXPECT_FALSE(click->loop);
        EXPECT_FALSE(click->playOnAwake);
    }
    ButtonSoundController::ButtonAudioSource->play();
    EXPECT_EQ(world.audio().playingCount(), 1);
    ButtonSoundController::ButtonAudioSource = nullptr;
}

TEST(ButtonSound, AMadeSourceDoesNotPlayWhenItsObjectComesBack) {
    engine::World world;
    engine::GameObject* o = world.createObject("Panel");
    engine::AudioSource* s =
        ButtonSoundController::CreateAudioSource(world.audio().clip("buttonClick"), *o);
    o->setActive(false);
    o->setActive(true);
    world.step(kStep);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.audio().playingCount(), 0);
}

}  // namespace
