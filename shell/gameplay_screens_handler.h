#pragma once
// The screens of a level: pause, complete, failed and the gift card, with restart, home and
// next. A completed level unlocks the next one when it was the last unlocked. Each screen is a
// modal layer that holds the game almost to a stop while it is shown; restart, home and next
// close them before the scene goes.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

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
    // The complete screen's line about the next level, when it has one.
    engine::Ref<engine::ScreenText> NextLevelText;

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

    static constexpr const char* kNextLevelOpened = "The next level is open.";
    static constexpr const char* kLastLevel = "That was the last level.";
    static constexpr const char* kNextLevelWasOpen = "The next level was open already.";

private:
    void showLevelComplete();
    void closeScreens();
    bool unlockNextLevel();
    bool unlockedNow_ = false;  // this completion opened the next level

    // The pause's hold where the scene has no pause screen to carry it.
    std::uint64_t pauseHold_ = 0;
};
