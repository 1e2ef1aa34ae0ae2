#pragma once
// The settings screen's content (shell/settings_screen.h): a full-window shade with a box of
// four sections (Graphics, Sound, Controls, Camera), their tabs, the mute toggle in the top bar
// ("MuteToggle", in every section) and CLOSE ("SettingsClose", Escape too), laid out on the
// 1280x720 reference. Buttons are named for `tap` lines: the tabs "SettingsGraphics",
// "SettingsSound", "SettingsControls", "SettingsCamera"; a row's "<Row>Prev", "<Row>Next" and
// its value "<Row>Value" (which steps on, as Next does); a binding's "Bind<Action>"; and
// "RestoreBindings".
#include <string>

#include "common/screen_layers.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

// Its screen layer: above a scene's own canvases (the hub, the pause panel), so that the focus
// keeps to it, and below the app's dialogues and the transition fade.
inline constexpr int kSettingsScreenLayer = layers::Dialogue - 10;

// Built hidden, under `parent`, or as a screen root of its own at `sortOrder` when there is
// none.
engine::GameObject* buildSettingsScreen(engine::World& w, engine::GameObject* parent, int sortOrder,
                                        std::string name = "SettingsPanel");

}  // namespace scenes
