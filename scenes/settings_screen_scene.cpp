#include "scenes/settings_screen_scene.h"

#include <array>

#include "common/key_bindings.h"
#include "common/scene_kit.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/modal_layer.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "scenes/gameplay_sounds.h"
#include "shell/settings_screen.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::TextAlignment;
using engine::World;

constexpr glm::vec2 kBox{1160.0f, 664.0f};
constexpr float kFirstRow = 110.0f;  // from the box's top
constexpr glm::vec4 kBoxColour{0.08f, 0.1f, 0.16f, 0.97f};

struct Column {
    float x;      // the label's left edge, from the box's left
    float label;  // widths: the label, the value between its two buttons
    float value;
    float height = 40.0f;  // a row's, and the space from one row to the next
    float pitch = 46.0f;
};

// A setting's row: its label, < and > either side of the value, which is a button too.
void settingRow(World& w, GameObject& section, SettingsScreen& screen, const std::string& row,
                const std::string& caption, const Column& c, int index) {
    const float y = kFirstRow + static_cast<float>(index) * c.pitch;
    const float kRowHeight = c.height;
    label(w, section, row + "Label", caption, {0.0f, 0.0f}, {c.x, y}, {c.label, kRowHeight},
          kRowHeight < 40.0f ? 20.0f : 24.0f, TextAlignment::MiddleLeft, kInk);
    const float arrow = kRowHeight + 8.0f;
    float x = c.x + c.label;
    button(w, section, row + "Prev", "<", {0.0f, 0.0f}, {x, y}, {arrow, kRowHeight},
           screen.gameObject(), "Previous", row);
    x += arrow + 6.0f;
    engine::Button* value = button(w, section, row + "Value", "", {0.0f, 0.0f}, {x, y},
                                   {c.value, kRowHeight}, screen.gameObject(), "Next", row);
    screen.values.emplace_back(row, value->gameObject()
                                        .transform()
                                        .find("Label")
                                        ->gameObject()
                                        .getComponent<engine::ScreenText>());
    x += c.value + 6.0f;
    button(w, section, row + "Next", ">", {0.0f, 0.0f}, {x, y}, {arrow, kRowHeight},
           screen.gameObject(), "Next", row);
}

// A binding's row: the action and the button that shows its inputs and waits for a new one.
void bindingRow(World& w, GameObject& section, SettingsScreen& screen, const bindings::Action& a,
                const Column& c, int index) {
    const float y = kFirstRow + static_cast<float>(index) * c.pitch;
    const float kRowHeight = c.height;
    const std::string name(a.name);
    label(w, section, name + "Label", std::string(a.label), {0.0f, 0.0f}, {c.x, y},
          {c.label, kRowHeight}, 18.0f, TextAlignment::MiddleLeft, kInk);
    engine::Button* b = button(w, section, "Bind" + name, "", {0.0f, 0.0f}, {c.x + c.label, y},
                               {c.value, kRowHeight}, screen.gameObject(), "Remap", name);
    auto* caption =
        b->gameObject().transform().find("Label")->gameObject().getComponent<engine::ScreenText>();
    caption->fontSize = 18.0f;
    screen.values.emplace_back(name, caption);
}

GameObject* section(World& w, GameObject& box, const std::string& name) {
    GameObject* s = element(w, box, name, {0.0f, 0.0f}, {}, kBox);
    return s;
}

}  // namespace

GameObject* buildSettingsScreen(World& w, GameObject* parent, int sortOrder, std::string name) {
    GameObject* root = w.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    auto* rect = root->addComponent<engine::RectTransform>();
    rect->stretch();
    if (!parent) rect->sortOrder = sortOrder;
    image(*root, {0.02f, 0.03f, 0.07f, 0.75f});
    auto* screen = root->addComponent<SettingsScreen>();

    GameObject* box = element(w, *root, "Box", {0.5f, 0.5f}, {}, kBox);
    image(*box, kBoxColour)->raycastTarget = false;
    label(w, *box, "Title", "SETTINGS", {0.0f, 0.0f}, {40.0f, 18.0f}, {400.0f, 56.0f}, 40.0f,
          TextAlignment::MiddleLeft, kGold);

    // The tabs, and the mute toggle in the top bar of every section.
    const std::array<const char*, 4> titles{"GRAPHICS", "SOUND", "CONTROLS", "CAMERA"};
    const std::array<const char*, 4> tabNames{"SettingsGraphics", "SettingsSound",
                                              "SettingsControls", "SettingsCamera"};
    for (int i = 0; i < 4; ++i) {
        // Down the left side, so that the keys' and the pad's focus goes right into a
        // section's rows and left back out to the tabs.
        engine::Button* tab = button(w, *box, tabNames[static_cast<std::size_t>(i)],
                                     titles[static_cast<std::size_t>(i)], {0.0f, 0.0f},
                                     {40.0f, kFirstRow + 60.0f * static_cast<float>(i)},
                                     {220.0f, 48.0f}, *root, "ShowSection", i);
        screen->tabs.push_back(&tab->gameObject());
        tab->isDefault = i == 0;  // the focus comes up on the first section's tab
    }
    addMuteToggle(w, *box, {kBox.x - 40.0f - 260.0f, 24.0f});
    if (engine::Transform* mute = box->transform().find("MuteToggle")) {
        mute->gameObject().getComponent<engine::RectTransform>()->size = {260.0f, 48.0f};
        for (const char* icon : {"SoundIcon", "MuteIcon"})
            if (engine::Transform* t = mute->find(icon))
                t->gameObject().getComponent<engine::ScreenText>()->fontSize = 24.0f;
    }

    const Column wide{300.0f, 330.0f, 300.0f};
    GameObject* graphics = section(w, *box, "Graphics");
    settingRow(w, *graphics, *screen, "RenderScale", "RENDER SCALE", wide, 0);
    settingRow(w, *graphics, *screen, "AutoRenderScale", "AUTOMATIC SCALE", wide, 1);
    settingRow(w, *graphics, *screen, "FrameCap", "FRAME CAP", wide, 2);
    settingRow(w, *graphics, *screen, "Vsync", "VSYNC", wide, 3);
    settingRow(w, *graphics, *screen, "Fullscreen", "FULLSCREEN", wide, 4);
    settingRow(w, *graphics, *screen, "WindowSize", "WINDOW SIZE", wide, 5);

    GameObject* sound = section(w, *box, "Sound");
    settingRow(w, *sound, *screen, "MusicVolume", "MUSIC", wide, 0);
    settingRow(w, *sound, *screen, "EffectsVolume", "EFFECTS", wide, 1);
    settingRow(w, *sound, *screen, "InterfaceVolume", "INTERFACE", wide, 2);

    // Controls: steering and the ride's actions on the left, the menus' on the right.
    GameObject* controls = section(w, *box, "Controls");
    const Column left{300.0f, 170.0f, 150.0f, 36.0f, 40.0f};
    settingRow(w, *controls, *screen, "SteerSensitivity", "STEERING", left, 0);
    settingRow(w, *controls, *screen, "TiltSteering", "TILT STEERING", left, 1);
    const Column ride{300.0f, 170.0f, 260.0f, 36.0f, 40.0f},
        menus{745.0f, 150.0f, 245.0f, 36.0f, 40.0f};
    int r = 2, m = 0;
    for (const bindings::Action& a : bindings::actions()) {
        if (a.group == bindings::Group::Ride)
            bindingRow(w, *controls, *screen, a, ride, r++);
        else
            bindingRow(w, *controls, *screen, a, menus, m++);
    }
    const float restoreY = kFirstRow + static_cast<float>(m) * menus.pitch;
    engine::Button* restore = button(w, *controls, "RestoreBindings", "RESTORE DEFAULT KEYS",
                                     {0.0f, 0.0f}, {menus.x + menus.label, restoreY + 8.0f},
                                     {menus.value, menus.height}, *root, "RestoreBindings");
    restore->gameObject()
        .transform()
        .find("Label")
        ->gameObject()
        .getComponent<engine::ScreenText>()
        ->fontSize = 18.0f;

    GameObject* camera = section(w, *box, "Camera");
    settingRow(w, *camera, *screen, "StartView", "START VIEW", wide, 0);
    settingRow(w, *camera, *screen, "CameraShake", "CAMERA SHAKE", wide, 1);

    screen->sections = {graphics, sound, controls, camera};

    screen->hint = label(w, *box, "Hint", "", {0.0f, 1.0f}, {300.0f, -22.0f}, {820.0f, 40.0f},
                         20.0f, TextAlignment::MiddleLeft, kDim);
    // At the foot of the tabs: down from them, and never where the focus leaves a row going
    // right.
    engine::Button* close = button(w, *box, "SettingsClose", "CLOSE", {0.0f, 1.0f}, {40.0f, -16.0f},
                                   {220.0f, 52.0f}, *root, "Close");
    close->isCancel = true;
    // A layer of its own over the hub or the pause panel: it alone takes the input while up,
    // Back closes it (or gives up a binding's wait), and the focus goes back where it was.
    engine::ModalLayer& layer = engine::ModalLayer::of(*root);
    layer.cancelButton = close;
    layer.defaultButton = screen->tabs.front()->getComponent<engine::Button>();
    root->setActive(false);
    return root;
}

}  // namespace scenes
