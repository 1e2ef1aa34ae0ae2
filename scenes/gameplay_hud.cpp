#include "scenes/gameplay_hud.h"

#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/box_collider.h"
#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "common/key_bindings.h"
#include "run_ui/focus_pause_setting.h"
#include "run_ui/help_controller.h"
#include "run_ui/increment_score_handler.h"
#include "run_ui/pedal_control.h"
#include "run_ui/tilt_tuto.h"
#include "run_ui/tutotial_manager.h"
#include "run_ui/tweens.h"
#include "run_ui/ui_control.h"
#include "scenes/gameplay_sounds.h"
#include "scenes/hide_while_paused.h"
#include "scenes/hint_cover.h"
#include "scenes/hint_slot.h"
#include "scenes/pop_up_animation.h"
#include "common/scene_kit.h"
#include "scenes/screen_anchored.h"
#include "scenes/settings_screen_scene.h"
#include "scenes/speedometer_range.h"
#include "shell/bindings_list.h"
#include "shell/settings_screen.h"
#include "common/screen_layers.h"

using engine::GameObject;
using engine::MaterialPtr;
using engine::TextAlignment;
using engine::Transform;
using engine::World;

namespace scenes {
namespace {

// [Interface camera] An orthographic view far above the road: 7.2 units high, so one unit is
// 100 reference pixels, with the controls 10 units in front of it.
constexpr glm::vec3 kUiOrigin{0.0f, 5000.0f, 0.0f};
constexpr float kUiHalfHeight = 3.6f;
constexpr float kPixelsPerUnit = engine::kReferenceHeight / (2.0f * kUiHalfHeight);
constexpr float kControlDepth = 10.0f;
constexpr float kBackdropDepth = 30.0f;
// The pause panel lies in front of the in-run controls, which it shades.
constexpr float kPauseShadeDepth = 5.0f;
constexpr float kPauseControlDepth = 3.0f;
// The end screen's panel lies between its shade and its controls.
constexpr float kTallyPanelDepth = 20.0f;

// Where a reference-pixel point lies at `depth` in front of the interface camera on a screen of
// the reference shape.
glm::vec3 uiPoint(glm::vec2 px, float depth = kControlDepth) {
    return kUiOrigin + glm::vec3((px.x - engine::kReferenceWidth * 0.5f) / kPixelsPerUnit,
                                 (engine::kReferenceHeight * 0.5f - px.y) / kPixelsPerUnit, depth);
}

// [Looks] ------------------------------------------------------------------------------------

MaterialPtr flat(glm::vec4 colour, std::string texture = "white") {
    MaterialPtr m = engine::makeMaterial(colour, std::move(texture));
    m->unlit = true;  // the HUD is not lit by the sun
    return m;
}

ControlLooks looks(glm::vec4 released, glm::vec4 pressed, const std::string& texture = "white") {
    return {flat(released, texture), flat(pressed, texture)};
}

// [Interface controls] ------------------------------------------------------------------------

void onHudLayer(GameObject& o) {
    o.layer = kHudControlLayer;
}

// A control in front of the interface camera: the named object carries the collider the press
// rays hit; its face (the look the HUD swaps) and its label are children, so that the face's
// scale does not stretch the label.
struct Control {
    GameObject* object = nullptr;
    engine::MeshRenderer* face = nullptr;
};

Control control(World& w, GameObject& parent, const std::string& name, glm::vec2 sizePx,
                const ControlLooks& look, const std::string& caption, float captionPx,
                engine::MeshKind mesh = engine::MeshKind::Quad) {
    Control c;
    c.object = w.createObject(name, &parent.transform());
    onHudLayer(*c.object);
    const glm::vec2 size = sizePx / kPixelsPerUnit;
    c.object->addComponent<engine::BoxCollider>(glm::vec3(size, 0.2f), true);
    GameObject* face = w.createObject("Face", &c.object->transform());
    onHudLayer(*face);
    face->transform().localScale = {size, 1.0f};
    c.face = face->addComponent<engine::MeshRenderer>(mesh, look[0]);
    if (!caption.empty()) {
        GameObject* l = w.createObject("Label", &c.object->transform());
        onHudLayer(*l);
        l->transform().localPosition = {0.0f, 0.0f, -0.05f};
        auto* t = l->addComponent<engine::TextMesh>();
        t->text = caption;
        t->fontSize = 10.0f;
        t->characterSize = captionPx / kPixelsPerUnit;
        t->color = kInk;
    }
    return c;
}

// The keyboard's and gamepad's way to a control: a button on it that the focus reaches and that
// sends the HUD what a tap on the control does (a tap itself still goes by the HUD's rays).
engine::Button* focusable(const Control& c, UIControl& hud, std::string operation) {
    auto* b = c.object->addComponent<engine::Button>();
    b->viewCamera = hud.UICamera;
    b->onClickActions.push_back({&hud.gameObject(), std::move(operation), {}});
    return b;
}

// Keeps `o` at `offset` reference pixels (at the layout's scale) from an anchor of the screen,
// or behind a screen element, sized with the layout whatever the window's shape.
void anchorAt(GameObject& o, engine::Camera& camera, glm::vec2 anchor, glm::vec2 offset,
              GameObject* behind = nullptr, float depth = kControlDepth) {
    auto* a = o.addComponent<ScreenAnchored>();
    a->camera = &camera;
    a->anchor = anchor;
    a->offset = offset;
    a->element = behind;
    a->depth = depth;
    a->referenceScale = {o.transform().localScale.x, o.transform().localScale.y};
    o.transform().setPosition(uiPoint(
        anchor * glm::vec2(engine::kReferenceWidth, engine::kReferenceHeight) + offset, depth));
}

// A full-screen shade in front of the interface camera, behind its controls.
GameObject* backdrop(World& w, GameObject& parent, glm::vec4 colour, float depth = kBackdropDepth) {
    GameObject* o = w.createObject("Backdrop", &parent.transform());
    onHudLayer(*o);
    o->transform().setPosition(
        uiPoint({engine::kReferenceWidth * 0.5f, engine::kReferenceHeight * 0.5f}, depth));
    // Wide enough for any window shape.
    o->transform().localScale = {60.0f, 20.0f, 1.0f};
    o->addComponent<engine::MeshRenderer>(engine::MeshKind::Quad, flat(colour));
    return o;
}

// A pop-up that springs up and hides itself.
GameObject* popUp(World& w, GameObject& parent, std::string name, std::string s, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 colour) {
    GameObject* o = element(w, parent, std::move(name), anchor, position, size);
    text(*o, std::move(s), fontSize, TextAlignment::MiddleCenter, colour);
    o->addComponent<IncrementScoreHandler>();
    o->addComponent<PopUpAnimation>();
    return o;
}

// [Parts of the HUD] --------------------------------------------------------------------------

engine::Camera* interfaceCamera(World& w) {
    GameObject* o = w.createObject("UICamera");
    o->transform().localPosition = kUiOrigin;
    auto* camera = o->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kUiHalfHeight;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    camera->depth = 1;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->cullingMask = 1u << kHudControlLayer;
    if (GameObject* chase = w.find("Main Camera"))
        if (auto* c = chase->getComponent<engine::Camera>()) c->cullingMask &= ~camera->cullingMask;
    return camera;
}

// The pedals: the throttle on the right, the brake on the left. The brake's screen button lies
// over the brake control, so one press both brakes and shows the control pressed.
void pedals(World& w, UIControl& hud, GameObject& group, GamePlayController& controller,
            engine::Camera& camera) {
    GameObject* gas =
        element(w, group, "RacePedal", {1.0f, 1.0f}, {-36.0f, -78.0f}, {140.0f, 190.0f});
    image(*gas, {0.2f, 0.7f, 0.35f, 0.85f});
    // Held controls of the ride: the keys steer meanwhile, the focus stays away.
    gas->addComponent<engine::Button>()->navigable = false;
    auto* throttle = gas->addComponent<PedalControl>();
    throttle->controller = &controller;
    throttle->pedal = PedalControl::Pedal::Throttle;
    label(w, *gas, "Label", "GAS", {0.5f, 0.5f}, {}, {140.0f, 190.0f}, 34.0f,
          TextAlignment::MiddleCenter, kInk);

    GameObject* brakeArea =
        element(w, group, "BrakePedal", {0.0f, 1.0f}, {36.0f, -78.0f}, {140.0f, 190.0f});
    // No picture of its own: the control in front of the interface camera shows it.
    brakeArea->addComponent<engine::Button>()->navigable = false;
    auto* brake = brakeArea->addComponent<PedalControl>();
    brake->controller = &controller;
    brake->pedal = PedalControl::Pedal::Brake;

    hud.brakeButtonTex = looks({0.75f, 0.16f, 0.16f, 0.85f}, {1.0f, 0.42f, 0.3f, 1.0f});
    Control c =
        control(w, group, "BrakeButton", {140.0f, 190.0f}, hud.brakeButtonTex, "BRAKE", 30.0f);
    anchorAt(*c.object, camera, {0.0f, 1.0f}, {106.0f, -173.0f}, brakeArea);
    hud.brakeRenderer = c.face;
}

// The speedometer: a dial whose needle the HUD turns.
void speedometer(World& w, UIControl& hud, GameObject& group, engine::Camera& camera) {
    GameObject* dial = w.createObject("Speedometer", &group.transform());
    onHudLayer(*dial);
    anchorAt(*dial, camera, {1.0f, 1.0f}, {-260.0f, -142.0f});
    GameObject* face = w.createObject("Dial", &dial->transform());
    onHudLayer(*face);
    face->transform().localScale = {1.3f, 1.3f, 1.0f};
    face->addComponent<engine::MeshRenderer>(engine::MeshKind::Quad,
                                             flat({0.06f, 0.07f, 0.1f, 0.8f}, "circle"));
    // A hand on the dial: a pivot at its centre turning a bar that reaches out from it.
    auto hand = [&](const char* name, float depth, float reach, glm::vec2 size, glm::vec4 colour) {
        GameObject* pivot = w.createObject(name, &dial->transform());
        onHudLayer(*pivot);
        pivot->transform().localPosition = {0.0f, 0.0f, depth};
        GameObject* bar = w.createObject("Bar", &pivot->transform());
        onHudLayer(*bar);
        bar->transform().localPosition = {0.0f, reach, 0.0f};
        bar->transform().localScale = {size, 1.0f};
        bar->addComponent<engine::MeshRenderer>(engine::MeshKind::Quad, flat(colour));
        return pivot;
    };
    GameObject* pivot =
        hand("SpeedoNeedle", -0.05f, 0.27f, {0.06f, 0.54f}, {1.0f, 0.3f, 0.15f, 1.0f});
    // The needle sweeps from the left at rest over the top to the right at the dial's top
    // speed; the ticks mark every 36 km/h of the way.
    auto* range = dial->addComponent<SpeedometerRange>();
    range->hud = &hud;
    for (int i = 0; i <= 5; ++i) {
        const float angle = range->restAngle + (range->topAngle - range->restAngle) * i / 5.0f;
        hand("Tick", -0.02f, 0.52f, {0.04f, 0.12f}, {0.85f, 0.88f, 0.95f, 0.9f})
            ->transform()
            .setLocalEulerAngles({0.0f, 0.0f, angle});
    }
    hud.needleRotations = {range->restAngle, range->restAngle};
    pivot->transform().setLocalEulerAngles({0.0f, 0.0f, hud.needleRotations[0]});
    hud.speedoMeterNeedle = pivot;
}

// The hints' row at the bottom centre, over the nitrous meter and below the road ahead in
// every view, and the help panel's top, under the read-outs at the top.
constexpr float kHintBottom = 124.0f;  // from the screen's bottom
constexpr float kHintHeight = 56.0f;
constexpr float kHelpPanelTop = 226.0f;

// The tutorial hints: three hints in turn, each done with its own button, and the help panel
// shown the first time ever.
GameObject* tutorial(World& w, GameObject& hudRoot) {
    GameObject* root = w.createObject("TutorialParent", &hudRoot.transform());
    GameObject* hints = w.createObject("TutorialHints", &root->transform());
    GameObject* managerObject = w.createObject("TutotialManager", &root->transform());
    auto* manager = managerObject->addComponent<TutotialManager>();
    manager->TutorialUIParent = hints;
    const struct {
        const char* text;
        float delay;
    } steps[] = {
        {"Hold GAS (W) to speed up, BRAKE (S) to slow", 4.0f},
        {"Pass close to traffic: points and nitrous", 3.0f},
        {"Full tank? BOOST (Shift)", 3.0f},
    };
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
        GameObject* panel = element(w, *hints, "Hint" + std::to_string(i), {0.5f, 1.0f},
                                    {0.0f, -kHintBottom}, {620.0f, kHintHeight});
        panel->addComponent<engine::CanvasGroup>();
        image(*panel, {0.05f, 0.07f, 0.12f, 0.78f});
        label(w, *panel, "Text", steps[i].text, {0.0f, 0.5f}, {14.0f, 0.0f}, {480.0f, kHintHeight},
              20.0f, TextAlignment::MiddleLeft, kInk);
        // Up while the player rides: a tap closes it, the keys keep steering.
        button(w, *panel, "GotIt", "GOT IT", {1.0f, 0.5f}, {-8.0f, 0.0f}, {112.0f, 42.0f},
               *managerObject, "TutorialHelpDidCompleted", i)
            ->navigable = false;
        manager->Tutorial.push_back({panel, steps[i].delay});
    }

    // The help panel lies under the hints' row, clear of the pedals and the speedometer; the run
    // stands still while it is open, as it covers the road.
    GameObject* helpObject = w.createObject("HelpController", &root->transform());
    auto* help = helpObject->addComponent<HelpController>();
    help->holdsRun = true;
    GameObject* panel =
        element(w, *root, "HelpPanel", {0.5f, 0.0f}, {0.0f, kHelpPanelTop}, {580.0f, 290.0f});
    image(*panel, {0.05f, 0.07f, 0.12f, 0.9f});
    label(w, *panel, "Title", "HOW TO RIDE", {0.5f, 0.0f}, {0.0f, 14.0f}, {540.0f, 50.0f}, 36.0f,
          TextAlignment::MiddleCenter, kGold);
    label(w, *panel, "Text",
          "Tilt (A/D) to change lanes. Hold GAS to ride faster.\n"
          "Close passes score and fill the nitrous tank.\n"
          "Coins: the magnet pulls them in; 2X doubles points.\n"
          "One hit of traffic ends the run.\n"
          "The ride waits while this is open.",
          {0.5f, 0.0f}, {0.0f, 68.0f}, {560.0f, 150.0f}, 20.0f, TextAlignment::UpperCenter, kInk);
    button(w, *panel, "Close", "CLOSE (Enter)", {0.5f, 1.0f}, {0.0f, -14.0f}, {200.0f, 46.0f},
           *helpObject, "Hide")
        ->isCancel = true;
    help->Help = panel;

    // One hint at a time: the tutorial's waits while the tilt hint or the help panel is up.
    auto* slot = hints->addComponent<HintSlot>();
    slot->manager = manager;
    GameObject* tiltHint = w.find("TiltHint");
    for (GameObject* cover : {panel, tiltHint}) {
        if (!cover) continue;
        slot->others.push_back(cover);
        cover->addComponent<HintCover>()->slot = slot;
    }
    return root;
}

// The pause panel: resume and main menu in front of the interface camera, the settings (mute,
// pause when the window loses the focus) and the list of keys.
GameObject* pausePanel(World& w, UIControl& hud, const ControlLooks& buttonLook,
                       engine::Camera& camera) {
    GameObject* root = w.createObject("PauseController");
    backdrop(w, *root, {0.02f, 0.03f, 0.06f, 0.72f}, kPauseShadeDepth);
    label(w, *root, "Title", "PAUSED", {0.5f, 0.0f}, {0.0f, 60.0f}, {600.0f, 100.0f}, 72.0f,
          TextAlignment::MiddleCenter, kGold);

    Control resume = control(w, *root, "resume", {300.0f, 84.0f}, buttonLook, "RESUME", 34.0f);
    anchorAt(*resume.object, camera, {0.5f, 0.0f}, {0.0f, 290.0f}, nullptr, kPauseControlDepth);
    Control menu = control(w, *root, "mainmenu", {300.0f, 84.0f}, buttonLook, "MAIN MENU", 34.0f);
    anchorAt(*menu.object, camera, {0.5f, 0.0f}, {0.0f, 400.0f}, nullptr, kPauseControlDepth);
    hud.buttonRenders[3] = resume.face;
    hud.buttonRenders[4] = menu.face;
    engine::Button* resumeButton = focusable(resume, hud, "ResumeClick");
    resumeButton->isDefault = resumeButton->isCancel = true;  // Escape resumes
    focusable(menu, hud, "MainMenuClick");

    GameObject* settings =
        element(w, *root, "Settings", {0.0f, 0.0f}, {60.0f, 220.0f}, {380.0f, 300.0f});
    label(w, *settings, "Title", "SETTINGS", {0.0f, 0.0f}, {}, {380.0f, 44.0f}, 30.0f,
          TextAlignment::MiddleLeft, kGold);
    addMuteToggle(w, *settings, {0.0f, 60.0f});
    auto* focus = settings->addComponent<FocusPauseSetting>();
    engine::Button* focusButton = button(w, *settings, "FocusToggle", "", {0.0f, 0.0f},
                                         {0.0f, 140.0f}, {380.0f, 64.0f}, *settings, "Toggle");
    focus->label = focusButton->gameObject()
                       .transform()
                       .find("Label")
                       ->gameObject()
                       .getComponent<engine::ScreenText>();

    // The settings screen over the panel, and the button that opens it.
    GameObject* all = buildSettingsScreen(w, nullptr, kSettingsScreenLayer, "PauseSettingsScreen");
    all->getComponent<SettingsScreen>()->closesWith = root;
    button(w, *settings, "PauseSettings", "ALL SETTINGS", {0.0f, 0.0f}, {0.0f, 220.0f},
           {380.0f, 64.0f}, *all, "Open");

    GameObject* keys = element(w, *root, "Keys", {1.0f, 0.0f}, {-20.0f, 220.0f}, {440.0f, 360.0f});
    label(w, *keys, "Title", "KEYS", {0.0f, 0.0f}, {}, {440.0f, 44.0f}, 30.0f,
          TextAlignment::MiddleLeft, kGold);
    auto* list = keys->addComponent<BindingsList>();
    int i = 0;
    for (const bindings::Action& a : bindings::actions()) {
        if (a.group != bindings::Group::Ride && a.name != "Back") continue;
        const float y = 52.0f + 34.0f * static_cast<float>(i);
        label(w, *keys, std::string("Action") + std::to_string(i), std::string(a.label),
              {0.0f, 0.0f}, {0.0f, y}, {150.0f, 34.0f}, 18.0f, TextAlignment::MiddleLeft, kInk);
        list->lines.emplace_back(
            std::string(a.name),
            label(w, *keys, std::string("Keys") + std::to_string(i), "", {0.0f, 0.0f}, {150.0f, y},
                  {290.0f, 34.0f}, 18.0f, TextAlignment::MiddleLeft, kDim));
        ++i;
    }
    label(w, *keys, "Steer", "STEER: TILT, STICK", {0.0f, 0.0f},
          {0.0f, 52.0f + 34.0f * static_cast<float>(i)}, {440.0f, 34.0f}, 18.0f,
          TextAlignment::MiddleLeft, kDim);
    return root;
}

// The end menu under the game-over screen: the tally's read-outs on the ride's detail panel and
// the play again, main menu and share controls sliding in.
GameObject* endMenu(World& w, UIControl& hud, GameObject& gameOver, GameObject* detail,
                    const ControlLooks& buttonLook, engine::Camera& camera) {
    GameObject* root = w.createObject("GameEndMenu", &gameOver.transform());
    backdrop(w, *root, {0.02f, 0.03f, 0.06f, 0.6f});
    // The panel the tally reads on, whatever the crash left behind it: under the title, the
    // read-outs and the buttons, edged in the gold of the scores.
    GameObject* board = w.createObject("TallyPanel", &root->transform());
    onHudLayer(*board);
    anchorAt(*board, camera, {0.5f, 0.5f}, {0.0f, 44.0f}, nullptr, kTallyPanelDepth);
    for (const auto& [size, colour, depth] :
         {std::tuple{glm::vec2(940.0f, 560.0f), kGold * glm::vec4(1, 1, 1, 0.9f), 0.05f},
          std::tuple{glm::vec2(932.0f, 552.0f), glm::vec4(0.07f, 0.09f, 0.15f, 0.94f), 0.0f}}) {
        GameObject* face = w.createObject("Face", &board->transform());
        onHudLayer(*face);
        face->transform().localPosition = {0.0f, 0.0f, depth};
        face->transform().localScale = {size / kPixelsPerUnit, 1.0f};
        face->addComponent<engine::MeshRenderer>(engine::MeshKind::Quad, flat(colour));
    }

    GameObject& readOuts = detail ? *detail : *root;
    const char* captions[] = {"DISTANCE (m)", "CLOSE CALLS", "COINS", "SCORE", "BEST SCORE"};
    engine::ScreenText* values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const float y = 10.0f + 44.0f * static_cast<float>(i);
        label(w, readOuts, std::string("Caption") + std::to_string(i), captions[i], {0.0f, 0.0f},
              {60.0f, y}, {320.0f, 44.0f}, 28.0f, TextAlignment::MiddleLeft, kDim);
        values[i] = label(w, readOuts, std::string("Value") + std::to_string(i), "0", {1.0f, 0.0f},
                          {-60.0f, y}, {260.0f, 44.0f}, 32.0f, TextAlignment::MiddleRight,
                          i >= 3 ? kGold : kInk);
    }
    hud.DistanceTravelled = values[0];
    hud.Award = values[1];
    hud.coinsAward = values[2];
    hud.finalScoreText = values[3];
    hud.BestScore = values[4];
    // Just right of the best score.
    GameObject* badge =
        element(w, readOuts, "NewImage", {1.0f, 0.0f}, {-10.0f, 186.0f}, {120.0f, 44.0f});
    badge->getComponent<engine::RectTransform>()->pivot = {0.0f, 0.0f};
    image(*badge, {0.95f, 0.25f, 0.2f, 1.0f});
    label(w, *badge, "Label", "NEW!", {0.5f, 0.5f}, {}, {120.0f, 44.0f}, 28.0f,
          TextAlignment::MiddleCenter, kInk);
    hud.NewImage = badge;

    const struct {
        const char* name;
        const char* caption;
        float x;
        Tweenbuttons entrance;
        int render;
        const char* operation;
    } buttons[] = {
        {"PlayAgain", "PLAY AGAIN", 390.0f, Tweenbuttons::slideToLeftSide, 0, "RestartClick"},
        {"mainmenu", "MAIN MENU", 640.0f, Tweenbuttons::bringToDown, 1, "MainMenuClick"},
        {"fShare", "SHARE", 890.0f, Tweenbuttons::slideToRightSide, 2, "ShareClick"},
    };
    // The row sits at the bottom centre, sized with the layout; the buttons slide in within it.
    GameObject* row = w.createObject("EndButtons", &root->transform());
    anchorAt(*row, camera, {0.5f, 0.5f}, {0.0f, 250.0f});
    for (const auto& b : buttons) {
        Control c = control(w, *row, b.name, {220.0f, 80.0f}, buttonLook, b.caption, 30.0f);
        c.object->transform().localPosition = {(b.x - 640.0f) / kPixelsPerUnit, 0.0f, 0.0f};
        c.object->addComponent<tweens>()->buttonTween = b.entrance;
        hud.buttonRenders[static_cast<std::size_t>(b.render)] = c.face;
        engine::Button* key = focusable(c, hud, b.operation);
        key->isDefault = b.render == 0;  // play again
        key->isCancel = b.render == 1;   // Escape leaves for the menu
    }
    return root;
}

GameObject* loadingOverlay(World& w) {
    GameObject* root = w.createObject("Loading");
    auto* rect = root->addComponent<engine::RectTransform>();
    rect->stretch();
    rect->sortOrder = layers::Loading;
    image(*root, {0.02f, 0.03f, 0.05f, 1.0f});
    label(w, *root, "Label", "LOADING...", {0.5f, 0.5f}, {}, {600.0f, 100.0f}, 56.0f,
          TextAlignment::MiddleCenter, kInk);
    root->setActive(false);
    return root;
}

}  // namespace

void buildGameplayHud(World& w) {
    auto* hud = w.findObjectOfType<UIControl>();
    auto* controller = w.findObjectOfType<GamePlayController>();
    if (!hud || !controller || !controller->gameUi) return;
    GameObject& gameUi = *controller->gameUi;
    gameUi.addComponent<engine::CanvasGroup>();
    auto* hideWhilePaused = gameUi.addComponent<HideWhilePaused>();

    engine::Camera* camera = interfaceCamera(w);
    hud->UICamera = camera;
    hud->gpController = controller;
    hud->shareAddress = kSocialPageAddress;
    hud->buttonRenders.resize(5);
    hud->buttonTex = looks({0.14f, 0.2f, 0.34f, 0.95f}, {0.95f, 0.6f, 0.15f, 1.0f});

    // [In-run controls] The camera view and the pedals with the speedometer; they go at the end.
    GameObject* controls = w.createObject("InRunControls", &gameUi.transform());
    hud->pauseMenu = controls;
    hud->CameraChangeAngleText =
        looks({0.1f, 0.12f, 0.18f, 0.75f}, {0.95f, 0.6f, 0.15f, 1.0f}, "circle");
    Control view = control(w, *controls, "CameraChangeAngleBtn", {68.0f, 68.0f},
                           hud->CameraChangeAngleText, "CAM", 20.0f);
    anchorAt(*view.object, *camera, {1.0f, 0.0f}, {-138.0f, 46.0f});
    hud->CameraChangeAngleRenderer = view.face;
    pedals(w, *hud, *controls, *controller, *camera);
    speedometer(w, *hud, *controls, *camera);
    // They lie where the pause panel puts its settings and keys on a wide window.
    for (const char* name : {"BrakeButton", "Speedometer"})
        if (engine::Transform* t = controls->transform().find(name))
            hideWhilePaused->controls.emplace_back(&t->gameObject());

    // [Pause control]
    hud->pauseButtonTex = looks({0.1f, 0.12f, 0.18f, 0.75f}, {0.95f, 0.6f, 0.15f, 1.0f}, "circle");
    Control pause =
        control(w, gameUi, "pauseIngame", {68.0f, 68.0f}, hud->pauseButtonTex, "II", 26.0f);
    anchorAt(*pause.object, *camera, {1.0f, 0.0f}, {-54.0f, 46.0f});
    hud->pauseButton = pause.object;
    hud->pauseButtonRenderer = pause.face;

    // [Score] The ride's score moves under the two round controls; the close-call points and
    // their pop-up go under it.
    // They share a plate over the sky, right of the hints' row.
    GameObject* scorePlate =
        plate(w, gameUi, "ScorePlate", {1.0f, 0.0f}, {-18.0f, 84.0f}, {250.0f, 96.0f});
    if (engine::ScreenText* rideScore = controller->GamePlayScoreText.get()) {
        rideScore->gameObject().transform().setParent(&scorePlate->transform(), false);
        if (auto* rect = rideScore->gameObject().getComponent<engine::RectTransform>())
            rect->anchoredPosition = {-12.0f, 2.0f};
    }
    label(w, *scorePlate, "ScoreCaption", "CLOSE CALLS", {1.0f, 0.0f}, {-90.0f, 54.0f},
          {200.0f, 36.0f}, 20.0f, TextAlignment::MiddleRight, kDim);
    hud->ScoreText = label(w, *scorePlate, "ScoreText", "0", {1.0f, 0.0f}, {-12.0f, 54.0f},
                           {76.0f, 36.0f}, 28.0f, TextAlignment::MiddleRight, kGold);
    hud->incrementScore = popUp(w, gameUi, "IncrementScore", "+0", {1.0f, 0.0f}, {-30.0f, 176.0f},
                                {200.0f, 50.0f}, 40.0f, kGold);

    // [Coins] The coin read-out at the top left, over the multiplier label. It takes the place
    // of the ride's counter in the chase view, which would show the same count a second time and
    // stay up over the pause panel and the end screen; the ride still writes that one.
    if (engine::TextMesh* rideCoins = controller->coinsText.get())
        rideCoins->gameObject().setActive(false);
    GameObject* coins =
        element(w, gameUi, "CoinsContainer", {0.0f, 0.0f}, {30.0f, 56.0f}, {260.0f, 56.0f});
    hud->coinIngameCointainer = coins;
    plate(w, *coins, "CoinsPlate", {0.0f, 0.5f}, {-10.0f, 0.0f}, {190.0f, 60.0f});
    image(*element(w, *coins, "CoinIcon", {0.0f, 0.5f}, {}, {46.0f, 46.0f}), kGold, "circle")
        ->raycastTarget = false;
    hud->CoinsText = label(w, *coins, "CoinsText", "0", {0.0f, 0.5f}, {58.0f, 0.0f},
                           {120.0f, 56.0f}, 46.0f, TextAlignment::MiddleLeft, kGold);
    hud->incrementCoin = popUp(w, *coins, "IncrementCoin", "+1", {0.0f, 0.5f}, {150.0f, 0.0f},
                               {80.0f, 56.0f}, 32.0f, kGold);

    // [Distance] The ride's read-out becomes the distance group, on a plate over the sky.
    GameObject* distance = w.createObject("DistanceContainer", &gameUi.transform());
    hud->distanceInGameContainer = distance;
    GameObject* distancePlate =
        plate(w, *distance, "DistancePlate", {0.5f, 0.0f}, {0.0f, 14.0f}, {200.0f, 50.0f});
    if (engine::ScreenText* d = controller->distanceText.get()) {
        d->gameObject().transform().setParent(&distancePlate->transform(), false);
        if (auto* rect = d->gameObject().getComponent<engine::RectTransform>())
            rect->anchoredPosition = {0.0f, 6.0f};
    }

    // [Nitrous] The meter is the nitrous group; the nitrous control is the frame around its
    // boost button, lit while it is held.
    if (GameObject* meter = w.find("NitrousMeter")) {
        hud->NitrousUiParent = meter;
        hud->nitrousButton = looks({0.12f, 0.2f, 0.4f, 0.9f}, {1.0f, 0.62f, 0.15f, 1.0f});
        Control n =
            control(w, *meter, "NitrousButton", {164.0f, 84.0f}, hud->nitrousButton, "", 0.0f);
        GameObject* boost = nullptr;
        if (Transform* b = meter->transform().find("NitroBtn")) boost = &b->gameObject();
        anchorAt(*n.object, *camera, {0.5f, 1.0f}, {190.0f, -60.0f}, boost, kControlDepth + 1.0f);
        hud->nitrousButtonRenderer = n.face;
        // The tank's number leaves the chase view for a place over the tank's left end in
        // front of the interface camera: it goes with the meter when the pause panel or the end
        // screen hides it, and stays up in the first-person view.
        if (GameObject* count = w.find("NitrousCountText")) {
            count->transform().setParent(&meter->transform(), false);
            onHudLayer(*count);
            anchorAt(*count, *camera, {0.5f, 1.0f}, {-80.0f, -88.0f});
            if (auto* t = count->getComponent<engine::TextMesh>()) t->characterSize = 0.3f;
        }
    }

    // [Nitrous effect] Blue streaks down the screen's sides; the bike shows them while its
    // forward speed is multiplied.
    GameObject* streaks = w.createObject("NitrousParticle", &gameUi.transform());
    for (float side : {0.0f, 1.0f}) {
        GameObject* s = element(w, *streaks, "Streak", {side, 0.5f}, {}, {70.0f, 720.0f});
        image(*s, {0.25f, 0.55f, 1.0f, 0.3f})->raycastTarget = false;
    }
    streaks->setActive(false);
    hud->NitrousParticle = streaks;

    // [Hints] The tilt hint grows its text in; the tutorial and the help panel.
    if (auto* hint = w.findObjectOfType<TiltTuto>())
        if (Transform* t = hint->gameObject().transform().find("Text"))
            hint->description = &t->gameObject();
    hud->TutorialParent = tutorial(w, gameUi);

    // [Panels]
    GameObject* pauseRoot = pausePanel(w, *hud, hud->buttonTex, *camera);
    hud->pauseController = pauseRoot;
    if (GameObject* gameOver = controller->GameOverController.get())
        hud->GameEndMenu =
            endMenu(w, *hud, *gameOver, controller->gODetail.get(), hud->buttonTex, *camera);
    hud->Loading = loadingOverlay(w);
}

}  // namespace scenes
