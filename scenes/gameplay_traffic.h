#pragma once
// The traffic catalogue: the lanes traffic drives in, the kinds of vehicle with their sizes and
// speeds, their paints, and the builder of a traffic template.
#include <glm/glm.hpp>
#include <iterator>

#include "scenes/gameplay_look.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

// [Lanes] Where traffic drives across the road (x), as the spawner draws them. The road is 20
// units wide with two lanes a side (centres at 2.5 and 7.5 either side, marks at 0 and 5), and
// a vehicle keeps anywhere in its lane: in the middle, or over to one side so that the widest
// just reaches the centre line, the lane mark or the edge line. Every line the bike can hold, the
// centre and the marks too, is thus crossed by some vehicle now and then, and a rider who never
// steers is caught within seconds to a minute; side by side, the vehicles still leave room to pass.
// The spawner never draws the last entry: it marks the centre line.
inline constexpr float kTrafficPositions[] = {-8.3f, -7.5f, -6.3f, -3.7f, -2.5f, -1.3f, 1.3f,
                                              2.5f,  3.7f,  6.3f,  7.5f,  8.3f,  0.0f};

// [Vehicles] Each kind's body size (width, height, length) is also its collider.
struct VehicleKind {
    const char* name;
    glm::vec3 size;  // width, height, length of the body
    float speed;     // units per second; every bike's floor speed is higher
    int axles;
    bool heavy;
    bool cabin;  // a passenger cabin on top of a lower body
};

inline constexpr VehicleKind kVehicles[] = {
    {"Sedan", {1.9f, 1.4f, 4.4f}, 10.0f, 2, false, true},
    {"Hatchback", {1.8f, 1.5f, 3.8f}, 9.0f, 2, false, true},
    {"Taxi", {1.9f, 1.45f, 4.5f}, 11.0f, 2, false, true},
    {"Van", {2.1f, 2.3f, 5.2f}, 8.5f, 2, false, false},
    {"Pickup", {2.0f, 1.8f, 5.2f}, 9.5f, 2, false, true},
    {"Bus", {2.6f, 3.2f, 11.0f}, 7.0f, 2, true, false},
    {"Truck", {2.6f, 3.5f, 9.5f}, 7.5f, 3, true, false},
    {"Tanker", {2.6f, 3.1f, 10.5f}, 6.5f, 3, true, false},
};
inline constexpr int kVehicleKinds = static_cast<int>(std::size(kVehicles));

// Paints, taken in turn by template index (taxis are always yellow).
inline constexpr glm::vec3 kCarColours[] = {
    {0.75f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.7f},  {0.85f, 0.85f, 0.85f}, {0.15f, 0.15f, 0.15f},
    {0.2f, 0.55f, 0.3f}, {0.6f, 0.6f, 0.65f}, {0.55f, 0.35f, 0.15f}};

// Number of traffic templates; the spawner only ever draws indices 3, 6, ..., 30.
inline constexpr int kTrafficTemplateCount = 31;

// Traffic template `index`: kind `index` modulo the kinds, tagged "trafficCar", with its close
// call volumes on both sides.
engine::GameObject* buildVehicle(engine::World& w, const PalettePtr& pal, int index);

}  // namespace scenes
