#pragma once
// The gameplay scene: the endless road of the city and the hills, the seven bikes, the traffic,
// coin groups and power-up pickups, the chase camera with the sky, and the ride's read-outs.
// Its parts are built in gameplay_look (materials), bike_catalogue and gameplay_bikes (the bikes),
// gameplay_traffic (lanes and vehicles), gameplay_road (road and scenery), gameplay_pickups
// (coins and power-ups) and gameplay_readouts; this file puts them together.
// The scene is built in steps (holders and camera, environments, read-outs and panels, the ride
// with its templates, controls and HUD), so that a loading screen can build it over frames.
#include "engine/scene.h"

namespace scenes {

void buildGameplayScene(engine::World& world);
engine::SceneSteps gameplaySceneSteps();

}  // namespace scenes
