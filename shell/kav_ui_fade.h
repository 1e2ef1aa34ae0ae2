#pragma once
// The opacity fade of a group of screen elements: 1.5 a second in while TextIn, out while
// TextOut. The flags stay set once the fade is complete.
#include "engine/behaviour.h"
#include "engine/canvas_group.h"
#include "engine/object.h"

class KAV_UIFade : public engine::Behaviour {
public:
    TILT_TYPE(KAV_UIFade)
    KAV_UIFade();

    engine::Ref<engine::CanvasGroup> Canvas_Group;  // found on the same object at start
    bool TextIn = false;
    bool TextOut = false;

    void start() override;
    void update() override;

    void FadeIn();
    void FadeOut();

    static constexpr float kRate = 1.5f;  // opacity per second
};
