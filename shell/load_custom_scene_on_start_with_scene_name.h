#pragma once
// A loading scene's starter for a fixed scene.
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"

class ASyncSceneLoader;

class LoadCustomSceneOnStartWithSceneName : public engine::Behaviour {
public:
    TILT_TYPE(LoadCustomSceneOnStartWithSceneName)
    std::string SceneName = "MainMenu";
    engine::Ref<ASyncSceneLoader> Loader;
    void start() override;
};
