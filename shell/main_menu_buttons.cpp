/*
 * Answers the main menu's buttons and decides at each start whether the rate-us dialogue shows.
 * Store and products save the main menu under a back-scene key before they load their scene. The
 * link buttons hand over to AdInitializer. MainMenuDisplayCount is kept outside the object, so it
 * carries the number of menu starts from one visit to the next.
 */
#include "shell/main_menu_buttons.h"

#include "ads/ad_initializer.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/scene_names.h"
#include "common/store_keys.h"
#include "common/vexa_application.h"

MainMenuButtons::MainMenuButtons() {
    // Each method is bound under a text name, so renaming a method does not change the name it is
    // called by.
    operation("StartButtonPressed", &MainMenuButtons::StartButtonPressed);
    operation("StoreButtonPressed", &MainMenuButtons::StoreButtonPressed);
    operation("ProductsPurchaseButtonPressed", &MainMenuButtons::ProductsPurchaseButtonPressed);
    operation("CloseRateUs", &MainMenuButtons::CloseRateUs);
    operation("ShowGameCompleteAd", &MainMenuButtons::ShowGameCompleteAd);
    operation("MoreAppsButtonClick", &MainMenuButtons::MoreAppsButtonClick);
    operation("RateUsButtonClick", &MainMenuButtons::RateUsButtonClick);
    operation("PrivacyPolicyButtonPress", &MainMenuButtons::PrivacyPolicyButtonPress);
    operation("MoreAppsCBButtonClick", &MainMenuButtons::MoreAppsCBButtonClick);
    operation("FBButtonClick", &MainMenuButtons::FBButtonClick);
    operation("TwitterButtonClick", &MainMenuButtons::TwitterButtonClick);
    operation("GPlusButtonClick", &MainMenuButtons::GPlusButtonClick);
}

void MainMenuButtons::start() {
    // The dialogue may be hidden in the scene, so the search includes hidden objects; one already
    // set is kept.
    if (!RateusDialogue.get()) RateusDialogue = world().findIncludingHidden("RateUsDialogue");
    if (auto* d = RateusDialogue.get()) {
        d->setActive(false);
        // Uses the count before this start is added: finding 1 shows the dialogue, finding 2 does
        // not, finding 3 does.
        if (rateUsDueAt(VEXAApplication::MainMenuDisplayCount)) d->setActive(true);
    }
    // Counted even when there is no dialogue.
    ++VEXAApplication::MainMenuDisplayCount;
}

void MainMenuButtons::StartButtonPressed() {
    moments::announce(GameMoment::StartButtonPress);
    world().loadScene(scene_names::kLevelSelection);
}

void MainMenuButtons::StoreButtonPressed() {
    // Saved before the store scene is requested, so the name is in place when that scene starts.
    world().prefs().setString(keys::StoreBackScene, scene_names::kMainMenu);
    world().loadScene(scene_names::kStore);
}

void MainMenuButtons::ProductsPurchaseButtonPressed() {
    // Products use a back-scene key of their own, apart from the store's.
    world().prefs().setString(keys::ProductBackScene, scene_names::kMainMenu);
    world().loadScene(scene_names::kProductPurchase);
}

void MainMenuButtons::CloseRateUs() {
    if (auto* d = RateusDialogue.get()) d->setActive(false);
}

void MainMenuButtons::ShowGameCompleteAd() {
    moments::announce(GameMoment::GameComplete);
}
void MainMenuButtons::MoreAppsButtonClick() {
    AdInitializer::MoreAppsButtonPress();
}
void MainMenuButtons::RateUsButtonClick() {
    AdInitializer::RateUsButtonPress();
}
void MainMenuButtons::PrivacyPolicyButtonPress() {
    AdInitializer::PrivacyPolicyButtonPress();
}
void MainMenuButtons::MoreAppsCBButtonClick() {
    AdInitializer::ShowCBMoreApps();
}
void MainMenuButtons::FBButtonClick() {
    AdInitializer::FBButtonClick();
}
void MainMenuButtons::TwitterButtonClick() {
    AdInitializer::TwitterButtonClick();
}
void MainMenuButtons::GPlusButtonClick() {
    AdInitializer::GPlusButtonClick();
}
