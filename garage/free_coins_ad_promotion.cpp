/*
 * Turns a pointer release over a 3D button into a call of ClickButton with the name of the object
 * hit. Screen buttons reach the same method through the registered operation, so both kinds of
 * input share one path.
 */
#include "garage/free_coins_ad_promotion.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/layer_stack.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "garage/view_tap.h"
#include "ride/ride_helpers.h"
#include "common/button_sound_controller.h"

freeCoinsADpromotion::freeCoinsADpromotion() {
    operation("ClickButton", &freeCoinsADpromotion::ClickButton);
    operation("Download", &freeCoinsADpromotion::Download);
}

void freeCoinsADpromotion::update() {
    const engine::Input& in = world().layers().input(gameObject());
    if (!in.pointerUp()) return;
    if (auto name =
            garage::tappedName(world(), gameObject(), Cam.get(), in.pointerPosition(), kTapReach))
        ClickButton(*name);
}

void freeCoinsADpromotion::ClickButton(std::string name) {
    // The click sounds for whatever name was hit, before the name is checked, so an object that is
    // no button clicks too.
    garage::playClick();
    engine::Log::line(gameObject().name, "    ", name);
    if (name == "Download") {
        Download();
    } else if (name == "BACK") {
        ride::setShown(BIKESelectionMenu, true);
        gameObject().setActive(false);
    }
}

void freeCoinsADpromotion::Download() {}
