#include "shell/gameplay_screens_handler.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/scene_names.h"
#include "common/store_keys.h"
#include "common/vexa_application.h"

namespace {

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
        if (!screen.get()) screen = world().findIncludingHidden(name);
    };
    lookUp(PauseScreen, "PauseScreen");
    lookUp(GCScreen, "GameCompleteScreen");
    lookUp(GFScreen, "GameFailScreen");
    show(GCScreen, false);
    show(PauseScreen, false);
    show(GFScreen, false);
}

void GameplayScreensHandler::LevelDidCompleted() {
    if (auto* h = Instance.get()) h->LevelDidCompletedNonStatic();
}

void GameplayScreensHandler::LevelDidFailed() {
    if (auto* h = Instance.get()) h->LevelDidFailedNonStatic();
}

void GameplayScreensHandler::PauseButtonPressed() {
    world().setTimeScale(kStoppedTimeScale);
    if (shown(PauseScreen)) return;
    show(PauseScreen, true);
    moments::announce(GameMoment::GamePaused);
}

void GameplayScreensHandler::ResumeButtonPressed() {
    world().setTimeScale(1);
    show(PauseScreen, false);
}

void GameplayScreensHandler::LevelDidCompletedNonStatic() {
    world().setTimeScale(kStoppedTimeScale);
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
    world().setTimeScale(kStoppedTimeScale);
    moments::announce(GameMoment::GameFail);
}

void GameplayScreensHandler::RestartButtonPressed() {
    world().setTimeScale(1);
    VEXAApplication::LoadLevel(scene_names::kGameplay);
}

void GameplayScreensHandler::HomeButtonPressed() {
    world().setTimeScale(1);
    VEXAApplication::LoadLevel(scene_names::kLevelSelection);
    moments::announce(GameMoment::BackToMainMenu);
}

void GameplayScreensHandler::NextLevelButtonPressed() {
    engine::PlayerPrefs& store = world().prefs();
    const int s = store.getInt(keys::SelectedLevel);
    if (s < store.getInt(keys::TotalLevels) - 1) store.setInt(keys::SelectedLevel, s + 1);
    RestartButtonPressed();
}
