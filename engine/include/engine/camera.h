#pragma once
// Cameras and the visibility of renderers. (Being filled in.)
#include "engine/component.h"

namespace engine {

class CameraSystem {
public:
    explicit CameraSystem(World& world);
    ~CameraSystem();
    // Computes which renderers some camera sees; raises onBecameInvisible on leaving.
    void updateVisibility();

private:
    World& world_;
};

}  // namespace engine
