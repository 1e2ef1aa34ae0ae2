#pragma once
// The maker's logo before anything else: it fades in over a second and gives way to
// SceneToLoad after two, or at once when the player presses (a tap or click, Enter, Space,
// gamepad A). Back (Escape, gamepad B) held on it quits. From here the screen is kept awake
// for the rest of the game.
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class SpalshScreen : public engine::Behaviour {
public:
    TILT_TYPE(SpalshScreen)
    SpalshScreen();

    // [Scene-set]
    engine::Ref<engine::GameObject> logo;  // faded from clear through its group's opacity
    std::string SceneToLoad = "MainMenu";
    float ShowTime = 2.0f;  // seconds before SceneToLoad
    float FadeTime = 1.0f;

    void start() override;
    void update() override;
    void loadMenuLevel();

private:
    bool loading_ = false;
};
