#pragma once
// The seven bikes' designs, by "SelectedBus": what the ride builds each bike from and what the
// garage names and prices them by. The models built from them are scenes/bike_catalogue's.
#include <glm/glm.hpp>

namespace scenes {

// Number of bike templates, by "SelectedBus".
inline constexpr int kBikeCount = 7;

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

}  // namespace scenes
