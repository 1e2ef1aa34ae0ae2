#pragma once
// The bike catalogue: the seven bikes' designs, by "SelectedBus", and the builder of a bike's
// model from its design. The ride builds its bike templates around these models
// (gameplay_bikes); the garage's turntable shows the same models.
#include <glm/glm.hpp>

#include "scenes/gameplay_look.h"

namespace engine {
class GameObject;
class TextMesh;
class Transform;
class World;
}  // namespace engine

namespace scenes {

// Number of bike templates, by "SelectedBus".
inline constexpr int kBikeCount = 7;
// Where every bike starts the run: the road's first segment is laid around it.
inline constexpr glm::vec3 kBikeStart{0.0f, 0.0f, 0.0f};

// The first-person view, the same on every bike: from the rider's eye height a little behind
// the helmet, looking down over the handlebar and dashboard at the road ahead. The rider's body
// is on its own layer, which that view does not draw, so it never stands in the way.
inline constexpr glm::vec3 kFirstPersonEye{0.0f, 1.85f, -0.45f};  // from the bike's origin
inline constexpr float kFirstPersonPitch = 12.0f;                 // degrees down
inline constexpr int kRiderLayer = 6;

struct BikeDesign {
    const char* name;
    glm::vec3 body;
    glm::vec3 accent;
    float length;  // wheelbase, units
    float turnSpeed;
    float accelerationSpeed;
    float deaccelerationSpeed;
    float tilt;
    float steering;  // handlebar roll at full half-tilt, degrees
    float wheelSpeed;
    bool police;
    const char* title;  // as the garage shows it
};

// Faster vehicles cost more in the garage; each one is quicker off the line and holds the road
// a little harder.
inline constexpr BikeDesign kBikes[kBikeCount] = {
    {"Scooter",
     {0.85f, 0.2f, 0.2f},
     {0.95f, 0.95f, 0.9f},
     1.3f,
     6.0f,
     1.4f,
     -0.7f,
     2.0f,
     24,
     540,
     false,
     "SCOOTER"},
    {"Street",
     {0.15f, 0.35f, 0.8f},
     {0.9f, 0.9f, 0.9f},
     1.45f,
     6.5f,
     1.5f,
     -0.7f,
     2.2f,
     22,
     600,
     false,
     "STREET"},
    {"CafeRacer",
     {0.1f, 0.45f, 0.25f},
     {0.8f, 0.65f, 0.3f},
     1.5f,
     7.0f,
     1.6f,
     -0.75f,
     2.4f,
     20,
     660,
     false,
     "CAFE RACER"},
    {"Tourer",
     {0.35f, 0.35f, 0.38f},
     {0.75f, 0.1f, 0.1f},
     1.65f,
     7.5f,
     1.6f,
     -0.8f,
     2.0f,
     18,
     700,
     false,
     "TOURER"},
    {"Sport",
     {0.95f, 0.55f, 0.05f},
     {0.1f, 0.1f, 0.1f},
     1.5f,
     8.0f,
     1.8f,
     -0.8f,
     2.6f,
     18,
     760,
     false,
     "SPORT"},
    {"SuperSport",
     {0.9f, 0.9f, 0.1f},
     {0.1f, 0.1f, 0.5f},
     1.55f,
     8.5f,
     2.0f,
     -0.85f,
     2.8f,
     16,
     820,
     false,
     "SUPERSPORT"},
    {"Interceptor",
     {0.95f, 0.95f, 0.97f},
     {0.1f, 0.15f, 0.5f},
     1.6f,
     9.0f,
     2.2f,
     -0.9f,
     3.0f,
     16,
     900,
     true,
     "INTERCEPTOR"},
};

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
