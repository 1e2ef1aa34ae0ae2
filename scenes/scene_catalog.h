#pragma once
// Every scene of the game under the names it is loaded by.
#include "engine/scene.h"

namespace scenes {

// The scene a plain start opens.
inline constexpr const char* kFirstScene = "MainMenu";

void registerAll(engine::SceneRegistry& registry);

}  // namespace scenes
