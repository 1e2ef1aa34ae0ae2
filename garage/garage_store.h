#pragma once
// What the garage keeps in the progress store: the prices and the keys of the bought and chosen
// vehicles and environments, and the shared button click of its controls.
#include <string>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"
#include "engine/prefs.h"
#include "common/button_sound_controller.h"
#include "common/store_keys.h"

namespace garage {

// Vehicle n costs n x 1000 coins; vehicle 0 is free and always available.
inline constexpr int kVehiclePriceStep = 1000;
inline constexpr int vehiclePrice(int n) {
    return n * kVehiclePriceStep;
}
inline std::string lockBusKey(int n) {
    return keys::LockBus(n);
}
// Any value other than 0 counts as bought.
inline bool vehicleOwned(const engine::PlayerPrefs& prefs, int n) {
    return n == 0 || prefs.getInt(lockBusKey(n)) != 0;
}
// Environment 0 (the hills) is always available; 1 (the city) once "LockEnv1" is set.
inline bool environmentOwned(const engine::PlayerPrefs& prefs, int n) {
    return n == 0 || (n == 1 && prefs.getInt(keys::LockEnv1) != 0);
}

// The low-coins message, saying what the player could not afford.
inline void showLowCoins(const engine::Ref<engine::GameObject>& message, const std::string& text) {
    engine::GameObject* o = message.get();
    if (!o) return;
    if (auto* t = o->getComponent<engine::ScreenText>()) t->text = text;
    o->setActive(true);
}

// What a purchase question says: what the good costs and what the balance keeps.
inline std::string priceQuestion(const std::string& what, int price, int balance) {
    return what + " costs " + std::to_string(price) + " coins.\nYou have " +
           std::to_string(balance) + "; " + std::to_string(balance - price) + " will be left.";
}

// Writes the question into the text named "Price" in a dialog (at any depth), if it has one.
inline void tellPrice(engine::GameObject* dialog, const std::string& question) {
    if (!dialog) return;
    for (engine::ScreenText* t : dialog->getComponentsInChildren<engine::ScreenText>(true))
        if (t->gameObject().name == "Price") {
            t->text = question;
            return;
        }
}

inline void playClick() {
    if (engine::AudioSource* click = ButtonSoundController::ButtonAudioSource.get()) click->play();
}

}  // namespace garage
