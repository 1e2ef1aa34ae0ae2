#pragma once
// The small per-scene behaviours of the back key and of scene entry: straight back to a fixed
// scene, the store and product scenes' back buttons, the menu's entry notice and the transition
// overlay's self-hiding.
#include <string>

#include "engine/behaviour.h"

// The back key loads a fixed scene at once, without the loading scene.
class BackHandler : public engine::Behaviour {
public:
    TILT_TYPE(BackHandler)
    std::string BackSceneName = "MainMenu";
    void update() override;
};

class SelectionScreenBackHandler : public engine::Behaviour {
public:
    TILT_TYPE(SelectionScreenBackHandler)
    std::string MainMenuSceneName = "MainMenu";
    void start() override;
    void update() override;
};

// Back buttons of the store and product scenes: through the loading scene to the scene their
// caller stored.
class StoreSceneHandler : public engine::Behaviour {
public:
    TILT_TYPE(StoreSceneHandler)
    StoreSceneHandler();
    void StoreBackPressed();
};

class ProductSceneHandler : public engine::Behaviour {
public:
    TILT_TYPE(ProductSceneHandler)
    ProductSceneHandler();
    void StoreBackPressed();
};

class MainMenuHandler : public engine::Behaviour {
public:
    TILT_TYPE(MainMenuHandler)
    MainMenuHandler();
    void start() override;
    void LoadAdsTestSceneWithLoadingScreen();
};

// Sits on the transition overlay: HideBO hides it.
class BlackOutHandler : public engine::Behaviour {
public:
    TILT_TYPE(BlackOutHandler)
    BlackOutHandler();
    void HideBO();
};
