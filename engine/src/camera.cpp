#include "engine/camera.h"

namespace engine {
CameraSystem::CameraSystem(World& world) : world_(world) {}
CameraSystem::~CameraSystem() = default;
void CameraSystem::updateVisibility() {}
}  // namespace engine
