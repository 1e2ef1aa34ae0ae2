#pragma once
// The ride's own read-outs: speed, distance and score on the screen, the indicator arrows the
// bike lights, and the coin counter as a 3D text in front of the chase camera. The run
// interface lays out the rest of the HUD around them.
namespace engine {
class GameObject;
class ScreenText;
class TextMesh;
class World;
}  // namespace engine

namespace scenes {

struct RideReadouts {
    engine::GameObject* gameUi = nullptr;  // "GameUI", the in-run HUD's root
    engine::ScreenText* speed = nullptr;
    engine::ScreenText* distance = nullptr;
    engine::ScreenText* score = nullptr;
    engine::TextMesh* coins = nullptr;
};

RideReadouts buildRideReadouts(engine::World& w, engine::GameObject& camera);

}  // namespace scenes
