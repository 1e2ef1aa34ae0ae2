#include "engine/ui.h"

namespace engine {
UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;
void UiSystem::update() {}
}  // namespace engine
