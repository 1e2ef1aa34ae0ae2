/*
 * Fills the cost label when the pop-up is enabled, then turns a pointer release into a purchase or
 * a dismissal by the name of the object under it. The price comes from the static BIKECost and the
 * bike from the stored selection, so both have to be set before the pop-up opens. Both answers
 * leave through close(); a tap on anything else keeps the pop-up open.
 */
#include "garage/buy_pop_up.h"

#include <string>

#include "engine/collider.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/layer_stack.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "ride/ride_helpers.h"
#include "run_ui/total_coins.h"
#include "common/store_keys.h"

namespace {
constexpr float kTapReach = 500.0f;
}

void buyPopUP::onEnable() {
    if (engine::TextMesh* t = costText.get()) t->text = " " + std::to_string(BIKECost);
}

void buyPopUP::update() {
    const engine::Input& in = world().layers().input(gameObject());
    engine::Camera* camera = uiCamera.get();
    if (!in.pointerUp() || !camera) return;
    const auto hit =
        world().physics().raycast(camera->screenPointToRay(in.pointerPosition()), kTapReach);
    if (!hit || !hit->collider) return;
    const std::string& name = hit->collider->gameObject().name;
    engine::Log::line(gameObject().name, "    ", name);
    if (name == "YES") {
        engine::PlayerPrefs& prefs = world().prefs();
        const int n = prefs.getInt(keys::SelectedBus);
        // A balance equal to the cost still pays: 3000 against 3000 leaves 0. A negative cost is
        // refused because deducting it would add coins.
        if (BIKECost < 0 || prefs.getInt(keys::TotalCoins) < BIKECost) {
            engine::Log::line("buyPopUP: ", BIKECost, " coins cannot be paid from ",
                              prefs.getInt(keys::TotalCoins));
        } else {
            prefs.setInt(keys::isBIKEPurchased(n), 1);
            prefs.setInt(garage::lockBusKey(n), 1);
            TotalCoins::addToBalance(prefs, -BIKECost);
        }
        close();
    } else if (name == "NO") {
        close();
    }
}

void buyPopUP::close() {
    ride::setShown(BIKESelectionMenu, true);
    gameObject().setActive(false);
}
