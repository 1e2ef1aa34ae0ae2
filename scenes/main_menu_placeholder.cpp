/*
 * Builds a small menu from a solid-colour camera, centred texts and one image button, then gives
 * the button and the empty balance text to MainMenuStart. The scene holds no logic of its own: the
 * button is created without an action, and the balance stays blank until something writes to it.
 */
#include "scenes/main_menu_placeholder.h"

#include <string>

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "run_ui/button_sound_controller.h"
#include "scenes/gameplay_sounds.h"
#include "scenes/main_menu_start.h"
#include "scenes/scene_kit.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

// Fixes the alignment and leaves the colour to the text helper's default; the hint overrides it
// through the returned pointer.
engine::ScreenText* centredText(GameObject& o, std::string s, float size) {
    return text(o, std::move(s), size, engine::TextAlignment::MiddleCenter);
}

}  // namespace

void buildMainMenuPlaceholder(World& w) {
    GameObject* cameraObject = w.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.08f, 0.1f, 0.16f, 1.0f};

    GameObject* canvas = w.createObject("Canvas");
    centredText(*centredElement(w, canvas, "Title", {0.5f, 0.28f}, {900.0f, 140.0f}), "TILTRIDE",
                110.0f);
    auto* balance = centredText(
        *centredElement(w, canvas, "Balance", {0.5f, 0.45f}, {900.0f, 60.0f}), "", 34.0f);
    GameObject* start = centredElement(w, canvas, "StartButton", {0.5f, 0.65f}, {360.0f, 96.0f});
    image(*start, {0.95f, 0.55f, 0.1f, 1.0f});
    auto* button = start->addComponent<engine::Button>();
    // The caption is a child as large as the button, so it stays centred on it and moves with it.
    centredText(*centredElement(w, start, "Label", {0.5f, 0.5f}, {360.0f, 96.0f}), "START", 52.0f);
    centredText(*centredElement(w, canvas, "Hint", {0.5f, 0.8f}, {900.0f, 40.0f}), "Enter to start",
                24.0f)
        ->color = {0.7f, 0.75f, 0.85f, 1.0f};

    // The menu's button click, as every scene with buttons carries one.
    w.createObject("ButtonSound")->addComponent<ButtonSoundController>()->ButtonAudioClip =
        w.audio().clip(clips::kClick);

    // MainMenuStart is made last because it needs the button and the balance text to exist.
    auto* menu = w.createObject("MainMenu")->addComponent<MainMenuStart>();
    menu->startButton = button;
    menu->balanceText = balance;
}

}  // namespace scenes
