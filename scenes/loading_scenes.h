#pragma once
// The framework's loading scenes: the logo splash the game opens with, the first-scene loader
// after it that opens the main menu, and the animated loading scene that builds the scene named by
// "VEXASceneToLoadName" behind a bar.
namespace engine {
class World;
}

namespace scenes {

void buildSplashScene(engine::World& world);
void buildStartLoadingScene(engine::World& world);
void buildLoadingAnimatedScene(engine::World& world);

}  // namespace scenes
