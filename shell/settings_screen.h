#pragma once
// The settings screen, opened from the hub's SETTINGS and from the pause panel: four sections
// (Graphics, Sound, Controls, Camera) of rows, each row a setting with a button either side of
// its value (or a button that is its value), so that the mouse, the keys (the focus moves among
// the buttons with the arrows, Enter presses) and a gamepad (d-pad and A) all change every one.
// A binding row waits for the next key or gamepad button pressed and binds it to its action
// (Escape, unless the back action is being bound, gives up waiting); meanwhile the world's input
// gives no names, so nothing else (the ride's P, the focus, the back key) acts on that press.
//
// Every change is stored at once (common/game_settings.h, common/key_bindings.h); the window
// takes the graphics settings between frames, the sound takes the mute at once.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class SettingsScreen : public engine::Behaviour {
public:
    TILT_TYPE(SettingsScreen)
    SettingsScreen();

    // The rows' settings, by the name their buttons send.
    static const std::vector<std::string>& rowNames();

    // [Scene-set]
    std::vector<engine::Ref<engine::GameObject>> sections;  // Graphics, Sound, Controls, Camera
    std::vector<engine::Ref<engine::GameObject>> tabs;      // the section buttons, lit when open
    // The value text of each row, by row name; the binding rows' by their action's name.
    std::vector<std::pair<std::string, engine::Ref<engine::ScreenText>>> values;
    engine::Ref<engine::ScreenText> hint;  // the line at the bottom (what a press does)
    // The panel it was opened from, if it closes with it (the pause panel, when the ride
    // resumes).
    engine::Ref<engine::GameObject> closesWith;

    // [Run state]
    int section = 0;
    std::string waitingFor;  // the action whose binding waits for a key; empty: none
    std::int64_t waitingSince = -1;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // [Operations] for the buttons.
    void Open();
    void Close();
    void ShowSection(int index);
    void Next(std::string row);      // the next value of a row (the > button, or the value)
    void Previous(std::string row);  // the previous one (the < button)
    void Remap(std::string action);  // waits for the key or button to bind
    void RestoreBindings();

private:
    void bindWaiting();
    void stopWaiting();
    void step(const std::string& row, int direction);
    void refresh();
    std::string valueOf(const std::string& row) const;
};
