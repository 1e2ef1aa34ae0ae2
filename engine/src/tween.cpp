#include "engine/tween.h"

namespace engine {
TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;
void TweenSystem::update() {}
}  // namespace engine
