#pragma once
// The animated loading scene's starter: loads the scene named by "VEXASceneToLoadName".
#include "engine/behaviour.h"
#include "engine/object.h"

class ASyncSceneLoader;

class LoadCustomSceneOnStart : public engine::Behaviour {
public:
    TILT_TYPE(LoadCustomSceneOnStart)
    engine::Ref<ASyncSceneLoader> Loader;
    void start() override;
};
