/*
 * Moves between scenes on back presses and announces scene entry. The two back-key handlers poll
 * the input each update and load their scene directly. The store and product handlers wait to be
 * called by operation name, as a button does, and go through VEXAApplication::LoadLevel.
 */
#include "shell/back_handlers.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/store_keys.h"
#include "common/vexa_application.h"

namespace {

// Does nothing unless back is pressed, so it can be called on every update.
void backDirectly(engine::World& w, const std::string& scene) {
    if (!w.input().backPressed()) return;
    engine::Log::line("selectionscene Back1 ");
    w.loadScene(scene);
    engine::Log::line("selectionscene Back 2");
}

}  // namespace

void BackHandler::update() {
    backDirectly(world(), BackSceneName);
}

void SelectionScreenBackHandler::start() {
    moments::announce(GameMoment::SelectionScreenEntered);
}

void SelectionScreenBackHandler::update() {
    backDirectly(world(), MainMenuSceneName);
}

StoreSceneHandler::StoreSceneHandler() {
    operation("StoreBackPressed", &StoreSceneHandler::StoreBackPressed);
}

// The scene name is read at the press, so whoever opens the store must have stored it by then. The
// product handler answers to the same operation name but reads its own key, which keeps the two
// return scenes apart.
void StoreSceneHandler::StoreBackPressed() {
    VEXAApplication::LoadLevel(world().prefs().getString(keys::StoreBackScene));
}

ProductSceneHandler::ProductSceneHandler() {
    operation("StoreBackPressed", &ProductSceneHandler::StoreBackPressed);
}

void ProductSceneHandler::StoreBackPressed() {
    VEXAApplication::LoadLevel(world().prefs().getString(keys::ProductBackScene));
}

MainMenuHandler::MainMenuHandler() {
    operation("LoadAdsTestSceneWithLoadingScreen",
              &MainMenuHandler::LoadAdsTestSceneWithLoadingScreen);
}

void MainMenuHandler::start() {
    moments::announce(GameMoment::GameStarted);
}

void MainMenuHandler::LoadAdsTestSceneWithLoadingScreen() {
    VEXAApplication::LoadLevel("AdsTestScene");
}

BlackOutHandler::BlackOutHandler() {
    operation("HideBO", &BlackOutHandler::HideBO);
}

void BlackOutHandler::HideBO() {
    gameObject().setActive(false);
}
