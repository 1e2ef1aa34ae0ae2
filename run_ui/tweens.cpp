/*
 * Plays a panel's entrance each time it is enabled. onEnable records the resting place, offsets
 * the panel if its entrance asks for that, and starts a tween that ends in tweenComplete, which
 * may schedule lateDisable to hide the panel.
 */
#include "run_ui/tweens.h"

#include "engine/tween.h"
#include "engine/world.h"
#include "run_ui/sound_controller.h"

tweens::tweens() {
    operation("tweenComplete", &tweens::tweenComplete);
    operation("lateDisable", &tweens::lateDisable);
}

void tweens::onEnable() {
    engine::Transform& t = transform();
    // Must come before the jump: the way back aims at this value and onDisable restores it. Taken
    // afterwards, it would make the offset place the resting place.
    startPos = t.localPosition;
    // A jump along the panel's own axes, then the way back.
    auto comeBackFrom = [&](const glm::vec3& offset) {
        // The offset is turned by the panel's rotation and added in world space, while the tween
        // back runs in local space.
        t.setPosition(t.position() + t.rotation() * offset);
        moveTo(startPos);
    };
    switch (buttonTween) {
        case Tweenbuttons::inGameEndScroller:
            moveTo(glm::vec3(0.0f));
            break;
        case Tweenbuttons::slideToLeftSide:
            comeBackFrom({-20.0f, 0.0f, 0.0f});
            break;
        case Tweenbuttons::slideToRightSide:
            comeBackFrom({20.0f, 0.0f, 0.0f});
            break;
        case Tweenbuttons::bringToTop:
            comeBackFrom({0.0f, 40.0f, 0.0f});
            break;
        case Tweenbuttons::bringToDown:
            comeBackFrom({0.0f, -40.0f, 0.0f});
            break;
    }
    if (SoundController* s = SoundController::Static.get()) s->PlaySlider();
}

void tweens::onDisable() {
    // The next entrance starts from the same place.
    transform().localPosition = startPos;
}

void tweens::moveTo(const glm::vec3& localPosition) {
    world().tweens().moveTo(&gameObject(), localPosition,
                            {.time = kEntranceTime,
                             .ease = engine::Ease::InOutBack,
                             .onComplete = "tweenComplete",
                             .local = true});
}

void tweens::tweenComplete() {
    // Both delayed steps are found by name, so they must stay registered in the constructor.
    if (canDisableOnComplete) invoke("lateDisable", kLingerTime);
}

void tweens::lateDisable() {
    transform().localPosition = startPos;
    gameObject().setActive(false);
}
