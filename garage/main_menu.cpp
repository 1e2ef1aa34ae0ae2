/*
 * Switches the menu's panels on and off and routes the back key to the one on top. No record of
 * the open panel is kept: each decision reads the active flags of the panel objects, so a panel
 * that closes itself needs no call back into the menu. Every frame the back key is handled first
 * and the hub's visibility is worked out afterwards.
 */
#include "garage/main_menu.h"

#include "common/level_flow.h"

#include <string>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "garage/bus_selection.h"
#include "garage/garage_store.h"
#include "garage/level_selection.h"
#include "ride/ride_helpers.h"
#include "run_ui/setting_controller.h"
#include "garage/black_out_fade.h"
#include "common/game_moments.h"
#include "common/store_keys.h"

using engine::GameObject;
using ride::setShown;

namespace {

// An unset panel counts as not shown, so callers may use the reference once this returns true.
bool isShown(const engine::Ref<GameObject>& o) {
    return o && o->activeSelf();
}

}  // namespace

MainMenu::MainMenu() {
    operation("PlayClick", &MainMenu::PlayClick);
    operation("SettingClick", &MainMenu::SettingClick);
    operation("StoreClick", &MainMenu::StoreClick);
    operation("StoreCloseClick", &MainMenu::StoreCloseClick);
    operation("MoreAppsClick", &MainMenu::MoreAppsClick);
    operation("WatchVideoClick", &MainMenu::WatchVideoClick);
    operation("BackPressed", &MainMenu::BackPressed);
}

void MainMenu::start() {
    setShown(SettingController, false);
    setShown(BusSelection, false);
    setShown(EnvSelection, false);
    setShown(Loading, false);
    setShown(hubPanel, true);
    if (engine::ScreenText* t = TotalCoins.get())
        t->text = std::to_string(world().prefs().getInt(keys::TotalCoins));
}

void MainMenu::update() {
    // Back reaches the menu only with no panel up (an open panel's own cancel takes it first).
    if (world().input().backPressed()) BackPressed();
    // Nothing of the hub shows around a panel over it, let alone takes a press.
    setShown(hubPanel, !isShown(BusSelection) && !isShown(EnvSelection) && !isShown(Store));
}

void MainMenu::PlayClick() {
    garage::playClick();
    // Ends any level play before the panels open, so a ride chosen through them is not taken for a
    // level.
    level_flow::endLevels();  // the play button rides the endless road
    moments::announce(GameMoment::StartButtonPress);
    setShown(BusSelection, true);
    BlackOutFade::switchOn(blackOut);
    moments::announce(GameMoment::SelectionScreenEntered);
}

void MainMenu::SettingClick() {
    garage::playClick();
    setShown(SettingController, true);
    BlackOutFade::switchOn(blackOut);
}

void MainMenu::StoreClick() {
    setShown(Store, true);
}

void MainMenu::StoreCloseClick() {
    setShown(Store, false);
}

void MainMenu::MoreAppsClick() {
    garage::playClick();
    if (!developerPage.empty()) world().platform().openURL(developerPage);
}

void MainMenu::WatchVideoClick() {}

void MainMenu::BackPressed() {
    if (isShown(SettingController)) {
        // The member SettingController hides the class of the same name here, hence the leading
        // colons. If the panel lacks that component, it is simply hidden.
        if (auto* settings = SettingController->getComponent<::SettingController>())
            settings->Close();
        else
            setShown(SettingController, false);
    } else if (isShown(Store)) {
        StoreCloseClick();
    } else if (isShown(EnvSelection)) {
        // Tested before the vehicle panel, because closing the environment panel shows the vehicle
        // panel again: back goes one step at a time.
        if (auto* env = EnvSelection->getComponent<levelSelection>()) env->Close();
    } else if (isShown(BusSelection)) {
        if (auto* bus = BusSelection->getComponent<::BusSelection>()) bus->Close();
    } else if (engine::Behaviour* exit = exitDialogue.get()) {
        exit->call("BackKey");
    }
}
