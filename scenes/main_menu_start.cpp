/*
 * Shows the saved coins and best score once when the menu starts, then waits for the button, Enter
 * or Space, which all end in StartRide.
 */
#include "scenes/main_menu_start.h"

#include <string>

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "run_ui/button_sound_controller.h"
#include "shell/vexa_application.h"

MainMenuStart::MainMenuStart() {
    operation("StartRide", &MainMenuStart::StartRide);
}

void MainMenuStart::start() {
    world().setTimeScale(1);
    // Read only here, so a balance that changes while the menu is open does not reach the text.
    if (engine::ScreenText* t = balanceText.get()) {
        const engine::PlayerPrefs& prefs = world().prefs();
        t->text = "COINS " + std::to_string(prefs.getInt("TotalCoins")) + "    BEST SCORE " +
                  std::to_string(prefs.getInt("BestScore"));
    }
    if (engine::Button* b = startButton.get())
        clicked_ = b->onClick.subscribe([this] { StartRide(); });
}

void MainMenuStart::update() {
    const engine::Input& in = world().input();
    if (in.getKeyDown("enter") || in.getKeyDown("space")) StartRide();
}

void MainMenuStart::StartRide() {
    // A click and a key press can both arrive before the scene changes; the flag lets only the
    // first through and is not cleared again.
    if (leaving_) return;
    leaving_ = true;
    if (engine::AudioSource* click = ButtonSoundController::ButtonAudioSource.get()) click->play();
    // Through the loading scene: the ride is built behind its bar.
    VEXAApplication::LoadLevel(scene);
}
