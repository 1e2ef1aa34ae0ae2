#pragma once
// The main menu's hub: the coin balance, the play button into the vehicle panel, the settings
// and store panels and the maker's developer page. Each panel is a modal layer over the hub:
// while one is up only it takes presses, keys and the focus, and the back key (Escape, gamepad
// B) is its cancel; in the hub itself the back key asks whether to quit. The hub's own controls
// are hidden while the vehicle, environment or store panel is open and come back when all are
// closed.
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class MainMenu : public engine::Behaviour {
public:
    TILT_TYPE(MainMenu)
    MainMenu();

    // [Scene-set]
    engine::Ref<engine::GameObject> BusSelection;       // the vehicle panel
    engine::Ref<engine::GameObject> EnvSelection;       // the environment panel
    engine::Ref<engine::GameObject> Store;              // the store panel
    engine::Ref<engine::GameObject> blackOut;           // the transition overlay
    engine::Ref<engine::GameObject> Loading;            // a loading indicator
    engine::Ref<engine::ScreenText> TotalCoins;         // the balance read-out
    engine::Ref<engine::GameObject> SettingController;  // the settings panel
    std::string developerPage;                          // the maker's page in the app store
    // The back key in the hub (the app shell's exit dialogue, "BackKey" by name): quit?
    engine::Ref<engine::Behaviour> exitDialogue;
    engine::Ref<engine::GameObject> hubPanel;  // the hub's own controls, hidden under a panel

    void start() override;
    void update() override;

    // [Operations]
    void PlayClick();
    void SettingClick();
    void StoreClick();
    void StoreCloseClick();
    void MoreAppsClick();
    void WatchVideoClick();
    // The back key: closes the settings, the store, the environment or the vehicle panel,
    // whichever is on top.
    void BackPressed();
};
