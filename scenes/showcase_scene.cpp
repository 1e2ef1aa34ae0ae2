/*
 * Builds a demo scene wholly from code: a road with scenery and a row of sample shapes in the
 * world, and a canvas of meters, labels and buttons on the screen. buildShowcaseScene makes the
 * animator first, then hands it to buildWorld and buildScreen, which store in it the objects it is
 * to move. Nothing moves in these functions themselves; the animator works later through those
 * references. The two cameras look into the same world and are kept apart by one layer number,
 * which the main camera masks out and the interface camera is limited to.
 */
#include "scenes/showcase_scene.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/render_settings.h"
#include "engine/screen_text.h"
#include "engine/slider.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "common/scene_kit.h"
#include "scenes/showcase_animator.h"

using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshKind;
using engine::World;

namespace scenes {
namespace {

// `tiles` is how often the texture repeats over the shape, not a size in world units, so a caller
// divides: the kerb, 300 long at 2 units a tile, passes 150. Resizing a shape calls for a new
// figure, or its texture stretches.
MaterialPtr material(glm::vec4 color, std::string texture = {}, glm::vec2 tiles = {1.0f, 1.0f}) {
    MaterialPtr m = engine::makeMaterial(color, std::move(texture));
    m->setTextureScale("_MainTex", tiles);
    return m;
}

engine::MeshRenderer* shape(World& w, const std::string& name, MeshKind kind, const MaterialPtr& m,
                            glm::vec3 position, glm::vec3 scale, glm::vec3 euler = {}) {
    return part(w, nullptr, name, kind, m, position, scale, euler)
        ->getComponent<engine::MeshRenderer>();
}

void buildWorld(World& w, ShowcaseAnimator& animator) {
    GameObject* camera = w.createObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0.0f, 3.0f, -4.0f};
    camera->transform().setLocalEulerAngles({8.0f, 0.0f, 0.0f});
    auto* cam = camera->addComponent<engine::Camera>();
    cam->farClipPlane = 400.0f;
    // Takes in each layer but the interface one: 1u << 5 is 32, and ~ sets the other 31 bits.
    // Without it the main view could draw the interface control too.
    cam->cullingMask = ~(1u << kShowcaseInterfaceLayer);

    GameObject* sun = w.createObject("Sun");
    sun->transform().setLocalEulerAngles({45.0f, -35.0f, 0.0f});
    sun->addComponent<engine::Light>();
    auto* look = w.createObject("Render Settings")->addComponent<engine::RenderSettings>();
    look->fog = true;
    look->fogStartDistance = 60.0f;
    look->fogEndDistance = 260.0f;

    // [Road] 12 units wide and 300 long, one texture tile each 10 units.
    constexpr float kLength = 300.0f, kCentre = 140.0f;
    animator.road =
        shape(w, "Road", MeshKind::Plane, material(glm::vec4(1.0f), "road", {1.0f, 30.0f}),
              {0.0f, 0.0f, kCentre}, {1.2f, 1.0f, kLength / 10.0f});
    // Must agree with the road's tiling, 300 units over 30 tiles, as it tells the animator how
    // much road one tile covers. If the length or the tiles change and this does not, the texture
    // scrolls at the wrong pace for the speed.
    animator.roadTileLength = 10.0f;
    // The strips meet edge to edge: the road ends at x 6, the kerb (0.5 wide about 6.25) fills 6
    // to 6.5, and the grass (60 wide about 36.5) runs from 6.5 to 66.5, lying 0.02 lower than the
    // road.
    for (float side : {-1.0f, 1.0f}) {
        shape(w, side < 0 ? "Grass Left" : "Grass Right", MeshKind::Plane,
              material(glm::vec4(1.0f), "grass", {6.0f, 30.0f}), {side * 36.5f, -0.02f, kCentre},
              {6.0f, 1.0f, kLength / 10.0f});
        shape(w, side < 0 ? "Kerb Left" : "Kerb Right", MeshKind::Box,
              material(glm::vec4(1.0f), "kerb", {kLength / 2.0f, 1.0f}),
              {side * 6.25f, 0.1f, kCentre}, {kLength, 0.2f, 0.5f}, {0.0f, 90.0f, 0.0f});
        // Buildings of the facade texture, 8 units a tile across and 16 up.
        int i = 0;
        // Sixteen buildings a side, z 12 to 297. The height comes from the index, so it is the
        // same on each run: the first on the left gets 12, the first on the right 12 + 3 * 5 = 27,
        // the second on the left, with 7 % 5 = 2, gets 22. The range is 12 to 32.
        for (float z = 12.0f; z < kLength; z += 19.0f, ++i) {
            const float height =
                12.0f + static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 5) * 5.0f;
            const float width = 12.0f;
            const float tint = 0.8f + 0.05f * static_cast<float>(i % 4);
            shape(w, "Building", MeshKind::Box,
                  material({tint, tint * 0.97f, tint * 0.93f, 1.0f}, "windows",
                           {width / 8.0f, height / 16.0f}),
                  {side * 20.0f, height * 0.5f, z}, {width, height, width});
        }
    }

    // [Materials] a row of shapes across the road.
    shape(w, "Lit Box", MeshKind::Box, material({0.85f, 0.2f, 0.15f, 1.0f}), {-4.2f, 0.75f, 15.0f},
          glm::vec3(1.5f), {0.0f, 30.0f, 0.0f});
    {
        MaterialPtr glow = material({0.1f, 0.5f, 0.2f, 1.0f});
        glow->emissive = {0.1f, 0.8f, 0.3f};
        shape(w, "Emissive Box", MeshKind::Box, glow, {-2.0f, 0.6f, 17.0f}, glm::vec3(1.2f));
    }
    // The row bends away from the camera, z 15 at the sides and 19 here in the middle, which
    // spreads the shapes in depth. y is half the height, 0.8 for 1.6, so the sphere rests on the
    // road at y 0.
    shape(w, "Chrome Sphere", MeshKind::Sphere, material({0.8f, 0.8f, 0.85f, 1.0f}),
          {0.0f, 0.8f, 19.0f}, glm::vec3(1.6f));
    shape(w, "Glass Box", MeshKind::Box, material({0.3f, 0.6f, 1.0f, 0.45f}), {2.0f, 0.75f, 17.0f},
          glm::vec3(1.5f), {0.0f, -20.0f, 0.0f});
    {
        MaterialPtr flat = material({0.9f, 0.2f, 0.8f, 1.0f});
        flat->unlit = true;
        shape(w, "Unlit Box", MeshKind::Box, flat, {4.2f, 0.6f, 15.0f}, glm::vec3(1.2f),
              {0.0f, 45.0f, 0.0f});
    }
    {
        MaterialPtr gold = material({1.0f, 0.8f, 0.15f, 1.0f});
        gold->emissive = {0.15f, 0.1f, 0.0f};
        engine::MeshRenderer* coin = shape(w, "Spinning Coin", MeshKind::Cylinder, gold,
                                           {0.0f, 2.4f, 12.0f}, {1.2f, 0.15f, 1.2f});
        // The pivot is what the animator turns, because the coin has a tilt of its own: 90 degrees
        // about x stand the thin cylinder on edge. The pivot takes the coin's position so that the
        // turn is about the coin's centre, and the tilt is set after parenting because it is
        // relative to the pivot.
        GameObject* pivot = w.createObject("Coin Pivot");
        pivot->transform().localPosition = {0.0f, 2.4f, 12.0f};
        coin->transform().setParent(&pivot->transform());
        coin->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        animator.spinner = pivot;
    }
    shape(w, "Textured Box", MeshKind::Box, material(glm::vec4(1.0f), "windows"),
          {-6.8f, 1.0f, 24.0f}, glm::vec3(2.0f));

    GameObject* sign = w.createObject("Sign");
    sign->transform().localPosition = {0.0f, 6.0f, 26.0f};
    auto* text = sign->addComponent<engine::TextMesh>();
    text->text = "tiltride";
    text->characterSize = 0.5f;
    text->fontSize = 40.0f;
    text->color = {1.0f, 0.9f, 0.3f, 1.0f};
    animator.sign = text;

    // [Interface camera] a spinning control drawn over the main view in the lower right.
    GameObject* ui = w.createObject("Interface Camera");
    ui->transform().localPosition = {100.0f, 0.0f, -3.0f};
    auto* uiCam = ui->addComponent<engine::Camera>();
    uiCam->depth = 1;
    // Clears the depth but keeps the colour, so the main picture stays behind the control and
    // nothing in it can hide the control. That needs this camera to draw after the main one, hence
    // its depth of 1.
    uiCam->clearFlags = engine::CameraClearFlags::Depth;
    uiCam->cullingMask = 1u << kShowcaseInterfaceLayer;
    uiCam->rect = {0.80f, 0.06f, 0.17f, 0.28f};
    uiCam->fieldOfView = 40.0f;
    GameObject* control = w.createObject("Interface Control");
    control->layer = kShowcaseInterfaceLayer;
    control->transform().localPosition = {100.0f, 0.0f, 0.0f};
    MaterialPtr blue = material({0.25f, 0.55f, 1.0f, 1.0f});
    blue->emissive = {0.05f, 0.1f, 0.25f};
    auto* knob = shape(w, "Interface Knob", MeshKind::Box, blue, {100.0f, 0.0f, 0.0f},
                       glm::vec3(0.8f), {20.0f, 0.0f, 20.0f});
    // The mesh is on the knob, so the knob's own object carries the layer as well as its parent's;
    // the cameras' masks sort what they draw by it.
    knob->gameObject().layer = kShowcaseInterfaceLayer;
    knob->transform().setParent(&control->transform());
    animator.uiSpinner = control;

    // [Sound]
    auto* hum = w.createObject("Engine Hum")->addComponent<engine::AudioSource>();
    hum->playOnAwake = false;
    animator.hum = hum;
    auto* clicks = w.createObject("Clicks")->addComponent<engine::AudioSource>();
    clicks->playOnAwake = false;
    animator.clicks = clicks;
}

void buildScreen(World& w, ShowcaseAnimator& animator) {
    using engine::TextAlignment;
    // Anchors count from the top left: {0, 0} is that corner and {0, 1} the bottom left, so
    // offsets from the right or the bottom edge are negative to come inwards.
    GameObject* canvas = w.createObject("Canvas");

    // A dark text box with light text: the top left.
    auto* panel =
        element(w, *canvas, "Title Panel", {0.0f, 0.0f}, {24.0f, 24.0f}, {440.0f, 104.0f});
    panel->addComponent<engine::Image>()->color = {0.07f, 0.08f, 0.1f, 0.9f};
    fillLabel(w, *panel, "Title", "tiltride\nrenderer showcase", 34.0f, TextAlignment::MiddleLeft,
              {18.0f, 6.0f});

    auto* speed = element(w, *canvas, "Speed", {1.0f, 0.0f}, {-24.0f, 24.0f}, {300.0f, 52.0f});
    animator.speedText =
        fillLabel(w, *speed, "Speed Text", "0 km/h", 40.0f, TextAlignment::UpperRight);
    animator.speedText->color = {1.0f, 0.95f, 0.7f, 1.0f};

    // A meter that fills round, over a darker disc.
    auto* dialBack = element(w, *canvas, "Dial", {1.0f, 0.0f}, {-24.0f, 90.0f}, {84.0f, 84.0f});
    auto* disc = dialBack->addComponent<engine::Image>();
    disc->sprite = "circle";
    disc->color = {0.05f, 0.1f, 0.15f, 0.8f};
    // 76 centred in 84 leaves a rim of 4 units of the dark disc, so the dial shows even with the
    // fill empty.
    auto* dialFill = element(w, *dialBack, "Dial Fill", {0.5f, 0.5f}, {0.0f, 0.0f}, {76.0f, 76.0f});
    auto* dial = dialFill->addComponent<engine::Image>();
    dial->sprite = "circle";
    dial->color = {0.2f, 0.85f, 1.0f, 1.0f};
    dial->type = engine::ImageType::Filled;
    dial->fillMethod = engine::FillMethod::Radial360;
    animator.dial = dial;

    // A bar that fills left to right, and a slider under it: the lower left.
    auto* barBack = element(w, *canvas, "Bar", {0.0f, 1.0f}, {24.0f, -76.0f}, {320.0f, 26.0f});
    barBack->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.12f, 0.85f};
    auto* barFill =
        w.createObject("Bar Fill", &barBack->transform())->addComponent<engine::RectTransform>();
    // Once the rect is stretched, its size counts as a difference from the parent's, so it is set
    // afterwards: 320 x 26 less 6 each way gives 314 x 20, a margin of 3 on each side.
    barFill->stretch();
    barFill->size = {-6.0f, -6.0f};
    auto* bar = barFill->gameObject().addComponent<engine::Image>();
    bar->color = {0.3f, 0.9f, 0.35f, 1.0f};
    bar->type = engine::ImageType::Filled;
    animator.bar = bar;
    auto* barCaption =
        element(w, *canvas, "Bar Caption", {0.0f, 1.0f}, {24.0f, -106.0f}, {120.0f, 30.0f});
    barCaption->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.12f, 0.85f};
    fillLabel(w, *barCaption, "Bar Caption Text", "Loading", 22.0f, TextAlignment::MiddleLeft,
              {8.0f, 0.0f});
    auto* sliderRect =
        element(w, *canvas, "Slider", {0.0f, 1.0f}, {24.0f, -36.0f}, {320.0f, 12.0f});
    auto* slider = sliderRect->addComponent<engine::Slider>();
    slider->fillColor = {1.0f, 0.6f, 0.15f, 1.0f};
    slider->backgroundColor = {0.15f, 0.15f, 0.18f, 0.9f};
    animator.slider = slider;

    // A group whose opacity breathes.
    auto* group = element(w, *canvas, "Fading Group", {0.0f, 0.5f}, {24.0f, 0.0f}, {260.0f, 56.0f});
    animator.fading = group->addComponent<engine::CanvasGroup>();
    group->addComponent<engine::Image>()->color = {0.5f, 0.1f, 0.4f, 0.9f};
    fillLabel(w, *group, "Fading Text", "group opacity", 24.0f, TextAlignment::MiddleCenter);

    // Buttons on the right: one that counts presses and one that is locked.
    auto* press =
        element(w, *canvas, "ShowcaseButton", {1.0f, 0.5f}, {-24.0f, -40.0f}, {240.0f, 64.0f});
    press->addComponent<engine::Image>()->color = {0.2f, 0.5f, 0.95f, 1.0f};
    animator.button = press->addComponent<engine::Button>();
    animator.buttonLabel = fillLabel(w, *press, "ShowcaseButton Label", "Press me", 28.0f,
                                     TextAlignment::MiddleCenter);
    auto* locked =
        element(w, *canvas, "Locked Button", {1.0f, 0.5f}, {-24.0f, 40.0f}, {240.0f, 64.0f});
    locked->addComponent<engine::Image>()->color = {0.2f, 0.5f, 0.95f, 1.0f};
    locked->addComponent<engine::Button>()->interactable = false;
    fillLabel(w, *locked, "Locked Button Label", "Locked", 28.0f, TextAlignment::MiddleCenter);
}

}  // namespace

void buildShowcaseScene(World& world) {
    // Made first because both builders write into it. Its references stay empty until they have
    // run, so code that runs while the component is being added can't use them.
    auto* animator = world.createObject("Showcase")->addComponent<ShowcaseAnimator>();
    buildWorld(world, *animator);
    buildScreen(world, *animator);
}

}  // namespace scenes
