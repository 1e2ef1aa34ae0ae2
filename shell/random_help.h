#pragma once
// Rotating hints and pictures for loading and menu screens: every few seconds the shown one
// fades out and a different one, drawn at random, fades in.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/screen_text.h"
#include "shell/kav_ui_fade.h"

// A draw that never repeats the last index, unless there is only one to draw.
int drawOtherThan(engine::Random& random, int count, int last);

class RandomHelp : public engine::Behaviour {
public:
    TILT_TYPE(RandomHelp)
    RandomHelp();

    // [Scene-set]
    std::vector<std::string> texts;  // at least one
    float DelayPerText = 5.0f;

    // [Run state]
    engine::Ref<engine::ScreenText> Display;  // its own text
    engine::Ref<KAV_UIFade> Fade;             // its own fade
    int LastHelpIndex = -1;

    void start() override;
    void ChangeText();

private:
    void setText();
};

class RandomObjectEnabler : public engine::Behaviour {
public:
    TILT_TYPE(RandomObjectEnabler)
    RandomObjectEnabler();

    // [Scene-set]
    std::vector<engine::Ref<engine::GameObject>> Objects;  // at least one
    float DelayPerObject = 5.0f;

    // [Run state]
    engine::Ref<KAV_UIFade> Fade;
    int LastObjectIndex = -1;

    void start() override;
    void ChangeObject();

private:
    void showObject();
};
