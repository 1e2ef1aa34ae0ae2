/*
 * Runs the level's pause, complete, fail and gift-card screens and the buttons on them. Level
 * results arrive through the static calls, which pass them to the Instance set in start(). Time is
 * stopped by the modal layer each screen gets there, or by pauseHold_ when there is no pause
 * screen. Results and choices pass between scenes through the stored preferences, and the buttons
 * that leave the level close the screens before they load.
 */
#include "shell/gameplay_screens_handler.h"

#include "engine/layer_stack.h"
#include "engine/log.h"
#include "engine/modal_layer.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/scene_names.h"
#include "common/store_keys.h"
#include "common/vexa_application.h"
#include "ride/game_play_controller.h"

namespace {

// A missing screen counts as not shown. Only the object's own active flag is asked, not its
// parents'.
bool shown(const engine::Ref<engine::GameObject>& screen) {
    auto* o = screen.get();
    return o && o->activeSelf();
}

void show(const engine::Ref<engine::GameObject>& screen, bool on) {
    if (auto* o = screen.get()) o->setActive(on);
}

}  // namespace

GameplayScreensHandler::GameplayScreensHandler() {
    operation("LevelDidCompletedNonStatic", &GameplayScreensHandler::LevelDidCompletedNonStatic);
    operation("LevelDidFailedNonStatic", &GameplayScreensHandler::LevelDidFailedNonStatic);
    operation("GiftDidGivenNonStatic", &GameplayScreensHandler::GiftDidGivenNonStatic);
    operation("PauseButtonPressed", &GameplayScreensHandler::PauseButtonPressed);
    operation("ResumeButtonPressed", &GameplayScreensHandler::ResumeButtonPressed);
    operation("RestartButtonPressed", &GameplayScreensHandler::RestartButtonPressed);
    operation("HomeButtonPressed", &GameplayScreensHandler::HomeButtonPressed);
    operation("NextLevelButtonPressed", &GameplayScreensHandler::NextLevelButtonPressed);
}

void GameplayScreensHandler::start() {
    Instance = this;
    // Screens start hidden, which find() passes over.
    auto lookUp = [this](engine::Ref<engine::GameObject>& screen, std::string_view name) {
        // A screen already set by the scene is kept; the name is only a fallback.
        if (!screen.get()) screen = world().findIncludingHidden(name);
    };
    lookUp(PauseScreen, "PauseScreen");
    lookUp(GCScreen, "GameCompleteScreen");
    lookUp(GFScreen, "GameFailScreen");
    show(GCScreen, false);
    show(PauseScreen, false);
    show(GFScreen, false);
    for (auto* screen : {&PauseScreen, &GCScreen, &GFScreen, &RandomCardScreen})
        if (engine::GameObject* o = screen->get())
            engine::ModalLayer::of(*o).setTimeScaleHold(kStoppedTimeScale);
}

// A hold taken without a pause screen belongs to no object in the scene, so it has to be given
// back here.
void GameplayScreensHandler::onDestroy() {
    world().layers().release(pauseHold_);
}

void GameplayScreensHandler::LevelDidCompleted() {
    if (auto* h = Instance.get()) h->LevelDidCompletedNonStatic();
}

void GameplayScreensHandler::LevelDidFailed() {
    if (auto* h = Instance.get()) h->LevelDidFailedNonStatic();
}

void GameplayScreensHandler::PauseButtonPressed() {
    // A nonzero pauseHold_ means paused without a screen, so a second press takes no second hold.
    if (shown(PauseScreen) || pauseHold_) return;
    // Another screen over the level (a dialogue, an ad) has the player: no pause under it.
    if (!world().layers().empty()) return;
    if (PauseScreen.get())
        show(PauseScreen, true);
    else
        pauseHold_ = world().layers().hold(kStoppedTimeScale, "LevelPause");
    moments::announce(GameMoment::GamePaused);
}

// Undoes either kind of pause, and closeScreens() relies on that. Zeroing the id lets the next
// pause through the check in PauseButtonPressed.
void GameplayScreensHandler::ResumeButtonPressed() {
    world().layers().release(pauseHold_);
    pauseHold_ = 0;
    show(PauseScreen, false);
}

void GameplayScreensHandler::closeScreens() {
    ResumeButtonPressed();
    for (auto* screen : {&GCScreen, &GFScreen, &RandomCardScreen}) show(*screen, false);
}

void GameplayScreensHandler::LevelDidCompletedNonStatic() {
    // With a card to give, completion stops here: the unlock and the announcement wait until
    // GiftDidGivenNonStatic is called.
    if (GiveCardOnLevelComplete && RandomCardScreen.get()) {
        show(RandomCardScreen, true);
        return;
    }
    showLevelComplete();
}

void GameplayScreensHandler::showLevelComplete() {
    if (shown(GCScreen)) return;
    engine::PlayerPrefs& store = world().prefs();
    const int u = store.getInt(keys::UnlockedLevelsCount);
    const int s = store.getInt(keys::SelectedLevel);
    const int t = store.getInt(keys::TotalLevels);
    // SelectedLevel counts from 0, so s + 1 == u means the newest unlocked level was played. With
    // 10 levels, s = 2 and u = 3 unlock a fourth; replaying s = 1 changes nothing, and neither
    // does the last level, s = 9. A repeated call finds u = 4 and unlocks no more.
    if (s + 1 == u && s + 1 < t) store.setInt(keys::UnlockedLevelsCount, u + 1);
    show(GCScreen, true);
    moments::announce(GameMoment::GameComplete);
}

void GameplayScreensHandler::GiftDidGivenNonStatic() {
    engine::Log::line("Gift Did Given Non Static");
    show(RandomCardScreen, false);
    showLevelComplete();
}

void GameplayScreensHandler::LevelDidFailedNonStatic() {
    if (shown(GFScreen)) return;
    show(GFScreen, true);
    // A level fails by the ride's crash, whose game-over already counts the failed run (its ad
    // event and the rating prompt's "GameFail"): one failure counts once.
    if (!GamePlayController::isGameEnded) moments::announce(GameMoment::GameFail);
}

void GameplayScreensHandler::RestartButtonPressed() {
    closeScreens();
    VEXAApplication::LoadLevel(scene_names::kGameplay);
}

void GameplayScreensHandler::HomeButtonPressed() {
    closeScreens();
    VEXAApplication::LoadLevel(scene_names::kLevelSelection);
    moments::announce(GameMoment::BackToMainMenu);
}

void GameplayScreensHandler::NextLevelButtonPressed() {
    engine::PlayerPrefs& store = world().prefs();
    const int s = store.getInt(keys::SelectedLevel);
    // The choice is stored before the gameplay scene is loaded again. With 10 levels, 8 moves on
    // to 9, while 9 stays and the last level is played again.
    if (s < store.getInt(keys::TotalLevels) - 1) store.setInt(keys::SelectedLevel, s + 1);
    RestartButtonPressed();
}
