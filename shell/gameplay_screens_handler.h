#pragma once
// The screens of a level: pause, complete, failed and the gift card, with restart, home and
// next. A completed level unlocks the next one when it was the last unlocked. Each screen is a
// modal layer that holds the game almost to a stop while it is shown; restart, home and next
// close them before the scene goes.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class GameplayScreensHandler : public engine::Behaviour {
public:
    TILT_TYPE(GameplayScreensHandler)
    GameplayScreensHandler();

    // [Scene-set] Missing screens are looked up by name when the scene starts.
    engine::Ref<engine::GameObject> PauseScreen;  // "PauseScreen"
    engine::Ref<engine::GameObject> GCScreen;     // "GameCompleteScreen"
    engine::Ref<engine::GameObject> GFScreen;     // "GameFailScreen"
    engine::Ref<engine::GameObject> RandomCardScreen;
    bool GiveCardOnLevelComplete = false;

    // The handler of the current scene.
    static inline engine::Ref<GameplayScreensHandler> Instance;

    void start() override;

    // [Operations] The class-wide entry points reach the current scene's handler.
    static void LevelDidCompleted();
    static void LevelDidFailed();
    void LevelDidCompletedNonStatic();
    void LevelDidFailedNonStatic();
    void GiftDidGivenNonStatic();
    void PauseButtonPressed();
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();
    void NextLevelButtonPressed();

    static constexpr float kStoppedTimeScale = 0.01f;

    void onDestroy() override;

private:
    void showLevelComplete();
    void closeScreens();

    // The pause's hold where the scene has no pause screen to carry it.
    std::uint64_t pauseHold_ = 0;
};
