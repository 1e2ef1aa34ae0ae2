#pragma once
// The animated asynchronous load: the loading screen fades in, a second later the target
// scene is built step by step while a bar and a percentage show how far it has got; the bar
// fills smoothly after the steps, and the scene takes over once it is full.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/screen_text.h"

class KAV_UIFade;

class ASyncSceneLoader : public engine::Behaviour {
public:
    TILT_TYPE(ASyncSceneLoader)
    ASyncSceneLoader();

    engine::Ref<engine::GameObject> CircleLoadingEffect;  // its looping spin plays while shown
    engine::Ref<KAV_UIFade> BlackGui;
    engine::Ref<KAV_UIFade> LoadingScreen;
    engine::Ref<engine::Image> LoadingScaleImage;  // optional
    engine::Ref<engine::ScreenText> LoadingPercentage;
    std::shared_ptr<engine::SceneLoad> async;
    // The bar's fill as shown: it follows the build's progress at this pace.
    static constexpr float kFillPerSecond = 2.5f;
    float shownFill = 0.0f;

    void update() override;

    void DemoSceneLoadAsync(const std::string& scene);

private:
    engine::Routine load(std::string scene);
    void showPercentage();
};
