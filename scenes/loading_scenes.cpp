/*
 * Builds two loading scenes: a title screen that also starts the rating prompt, and an animated
 * screen with a spinner, a bar and a percentage. The animated one makes its visible parts first,
 * clear or switched off, and then hands them to an ASyncSceneLoader, which shares its object with
 * the behaviour that starts it. After that the loader owns what is shown, so a part added to the
 * screen has no effect on loading until it is wired there.
 */
#include "scenes/loading_scenes.h"

#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "scenes/loading_circle.h"
#include "scenes/rating_prompt.h"
#include "common/scene_kit.h"
#include "shell/async_scene_loader.h"
#include "shell/kav_ui_fade.h"
#include "shell/load_custom_scene_on_start.h"
#include "shell/persistance_storage_path.h"
#include "common/screen_layers.h"
#include "shell/vexa_start_loading.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

// Used for the camera's clear colour and for the loading screen's own shade, so the two match
// while the screen fades in.
constexpr glm::vec4 kBackdrop{0.08f, 0.1f, 0.16f, 1.0f};

void camera(World& w) {
    mainCamera(w, kBackdrop);
}

// A full-screen group that fades from clear.
KAV_UIFade* fadeGroup(World& w, GameObject& canvas, const char* name) {
    GameObject* o = w.createObject(name, &canvas.transform());
    o->addComponent<engine::RectTransform>()->stretch();
    // Starts at zero so that nothing under the group is seen before its fade raises it.
    o->addComponent<engine::CanvasGroup>()->setAlpha(0.0f);
    return o->addComponent<KAV_UIFade>();
}

}  // namespace

void buildStartLoadingScene(World& w) {
    camera(w);
    GameObject* canvas = w.createObject("Canvas");
    label(w, *canvas, "Title", "TILTRIDE", {0.5f, 0.45f}, {}, {900.0f, 140.0f}, 110.0f,
          engine::TextAlignment::MiddleCenter, kGold);
    w.createObject("PersistanceStoragePath")->addComponent<PersistanceStoragePath>();
    // The rating prompt lives from here to the end of the app; its launch check runs once.
    addRatingSystem(w);
    w.createObject("VEXAStartLoading")->addComponent<VEXAStartLoading>();
}

void buildLoadingAnimatedScene(World& w) {
    camera(w);
    GameObject* canvas = w.createObject("Canvas");
    auto* canvasRect = canvas->addComponent<engine::RectTransform>();
    canvasRect->stretch();
    // Puts the whole canvas on the loading layer, so its place in the drawing order does not
    // depend on when it was made.
    canvasRect->sortOrder = layers::Loading;

    KAV_UIFade* black = fadeGroup(w, *canvas, "BlackGui");
    image(black->gameObject(), {0.0f, 0.0f, 0.0f, 1.0f});

    KAV_UIFade* screen = fadeGroup(w, *canvas, "LoadingScreen");
    GameObject& s = screen->gameObject();
    image(s, kBackdrop);
    label(w, s, "Title", "LOADING", {0.5f, 0.4f}, {}, {900.0f, 120.0f}, 80.0f,
          engine::TextAlignment::MiddleCenter, kGold);
    GameObject* spinner =
        centredElement(w, &s, "CircleLoadingEffect", {0.5f, 0.55f}, {64.0f, 64.0f});
    engine::Image* ring = image(*spinner, kGold);
    // The fill amount only shows on a Filled image; as a plain image the ring would stand still
    // and whole.
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    spinner->addComponent<LoadingCircle>();
    spinner->setActive(false);
    GameObject* bar = centredElement(w, &s, "LoadingBar", {0.5f, 0.68f}, {640.0f, 28.0f});
    image(*bar, {0.2f, 0.22f, 0.3f, 1.0f});
    // Stretched over the bar as its child, so the fill amount is a share of the bar's width: 0.25
    // shows 160 of the 640.
    GameObject* fillObject = w.createObject("LoadingScaleImage", &bar->transform());
    fillObject->addComponent<engine::RectTransform>()->stretch();
    engine::Image* fill = image(*fillObject, kGold);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->setFillAmount(0.0f);
    engine::ScreenText* percentage =
        label(w, s, "LoadingPercentage", "", {0.5f, 0.76f}, {}, {300.0f, 50.0f}, 36.0f,
              engine::TextAlignment::MiddleCenter, kInk);
    // Switched off only once its children are made. The references to the spinner, fill and
    // percentage are taken before this, so the loader needs no search among inactive objects.
    s.setActive(false);

    GameObject* loaderObject = w.createObject("ASyncSceneLoader");
    auto* loader = loaderObject->addComponent<ASyncSceneLoader>();
    loader->CircleLoadingEffect = spinner;
    loader->BlackGui = black;
    loader->LoadingScreen = screen;
    loader->LoadingScaleImage = fill;
    loader->LoadingPercentage = percentage;
    loaderObject->addComponent<LoadCustomSceneOnStart>()->Loader = loader;
}

}  // namespace scenes
