#pragma once
// The bike catalogue: the seven bikes' designs, by "SelectedBus", and the builder of a bike's
// model from its design. The ride builds its bike templates around these models
// (gameplay_bikes); the garage's turntable shows the same models.
#include <glm/glm.hpp>

#include "common/bike_designs.h"
#include "scenes/gameplay_look.h"

namespace engine {
class GameObject;
class TextMesh;
class Transform;
class World;
}  // namespace engine

namespace scenes {

// Where every bike starts the run: the road's first segment is laid around it.
inline constexpr glm::vec3 kBikeStart{0.0f, 0.0f, 0.0f};

// The first-person view, the same on every bike: from the rider's eye height a little behind
// the helmet, looking down over the handlebar and dashboard at the road ahead. The rider's body
// is on its own layer, which that view does not draw, so it never stands in the way.
inline constexpr glm::vec3 kFirstPersonEye{0.0f, 1.85f, -0.45f};  // from the bike's origin
inline constexpr float kFirstPersonPitch = 12.0f;                 // degrees down
inline constexpr int kRiderLayer = 6;

// The parts of a bike's model that its ride behaviour moves and lights.
struct BikeModel {
    engine::GameObject* anchor = nullptr;  // "BackAnchor": every visible part is under it
    engine::TextMesh* dashSpeed = nullptr;
    engine::GameObject* speedNeedle = nullptr;
    engine::GameObject* rpmNeedle = nullptr;
    engine::GameObject* dashLeft = nullptr;
    engine::GameObject* dashRight = nullptr;
    engine::GameObject* navScreen = nullptr;
    engine::GameObject* frontWheel = nullptr;
    engine::GameObject* rearWheel = nullptr;
    engine::GameObject* steering = nullptr;
    engine::GameObject* headLight = nullptr;
    engine::GameObject* brakeLight = nullptr;
    engine::GameObject* leftLamp = nullptr;
    engine::GameObject* rightLamp = nullptr;
    engine::GameObject* nitrousFlame = nullptr;
};

// The model of `design` (frame, wheels, lamps, dashboard, rider on kRiderLayer, the nitrous
// flame) under a "BackAnchor" child of `parent`, the bike's origin on the ground between its
// wheels, its nose along +z.
BikeModel buildBikeModel(engine::World& w, engine::Transform& parent, const Palette& p,
                         const BikeDesign& design);

}  // namespace scenes
