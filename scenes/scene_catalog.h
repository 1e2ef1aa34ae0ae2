#pragma once
// Every scene of the game under the names it is loaded by.
#include "engine/scene.h"

namespace scenes {

// The scene a plain start opens: the maker's logo, then the first-scene loader, which shows
// the title while the program settles and then opens the main menu.
inline constexpr const char* kFirstScene = "Splash";

void registerAll(engine::SceneRegistry& registry);

}  // namespace scenes
