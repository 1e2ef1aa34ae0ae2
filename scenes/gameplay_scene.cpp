#include "scenes/gameplay_scene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/render_settings.h"
#include "engine/rigidbody.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/close_call.h"
#include "ride/destroyer.h"
#include "ride/game_play_controller.h"
#include "ride/just_one_heavy_vechile_on_scene.h"
#include "ride/light_and_siren_manager.h"
#include "ride/player_bike_control.h"
#include "ride/ride_keyboard_controls.h"
#include "ride/road_generator.h"
#include "ride/run_state.h"
#include "ride/rock_rotate.h"
#include "ride/side_static_objects.h"
#include "ride/sky_follow.h"
#include "ride/spin.h"
#include "ride/traffic_car.h"
#include "ride/tyre_spin.h"
#include "run_ui/coin_control.h"
#include "run_ui/power_ups_controller.h"
#include "run_ui/tilt_tuto.h"
#include "run_ui/ui_control.h"
#include "scenes/childless_remover.h"
#include "scenes/game_over_animation.h"
#include "scenes/gameplay_hud.h"
#include "scenes/gameplay_power_ups.h"
#include "scenes/gameplay_sounds.h"

using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshKind;
using engine::Prefab;
using engine::Transform;
using engine::World;

namespace scenes {
namespace {

// [Looks] ------------------------------------------------------------------------------------

MaterialPtr colour(float r, float g, float b, std::string texture = {}) {
    return engine::makeMaterial({r, g, b, 1.0f}, std::move(texture));
}

// A building's walls: a grid of windows, some lit, repeated up and along the facade.
MaterialPtr facade(float r, float g, float b) {
    MaterialPtr m = colour(r, g, b, "windows");
    m->setTextureScale("_MainTex", {3.0f, 4.0f});
    return m;
}

MaterialPtr lamp(float r, float g, float b) {
    MaterialPtr m = colour(r, g, b);
    m->emissive = {r, g, b};
    return m;
}

// The materials of the scene, shared by every object and template that uses them.
struct Palette {
    MaterialPtr asphalt = colour(0.18f, 0.18f, 0.2f);
    MaterialPtr laneMark = lamp(0.92f, 0.92f, 0.88f);
    MaterialPtr kerb = colour(1.0f, 1.0f, 1.0f, "kerb");
    MaterialPtr pavement = colour(0.42f, 0.41f, 0.4f);
    MaterialPtr grass = colour(0.24f, 0.5f, 0.2f, "grass");
    MaterialPtr hill = colour(0.2f, 0.42f, 0.18f);
    MaterialPtr trunk = colour(0.36f, 0.24f, 0.14f);
    MaterialPtr leaves = colour(0.12f, 0.4f, 0.14f);
    MaterialPtr pine = colour(0.08f, 0.3f, 0.16f);
    MaterialPtr rock = colour(0.45f, 0.43f, 0.4f);
    std::array<MaterialPtr, 4> buildings{facade(0.75f, 0.7f, 0.62f), facade(0.55f, 0.62f, 0.75f),
                                         facade(0.85f, 0.82f, 0.78f), facade(0.7f, 0.5f, 0.45f)};
    MaterialPtr windowLight = lamp(0.95f, 0.85f, 0.5f);
    MaterialPtr lampPost = colour(0.25f, 0.25f, 0.28f);
    MaterialPtr sky = [] {
        MaterialPtr m = colour(1.0f, 1.0f, 1.0f, "sky");
        m->unlit = true;
        return m;
    }();
    MaterialPtr tyre = colour(0.06f, 0.06f, 0.06f);
    MaterialPtr chrome = colour(0.75f, 0.75f, 0.78f);
    MaterialPtr seat = colour(0.08f, 0.08f, 0.08f);
    MaterialPtr rider = colour(0.15f, 0.17f, 0.25f);
    MaterialPtr helmet = colour(0.9f, 0.9f, 0.92f);
    MaterialPtr headLamp = lamp(1.0f, 0.98f, 0.85f);
    MaterialPtr brakeLamp = lamp(0.9f, 0.05f, 0.05f);
    MaterialPtr indicatorLamp = lamp(1.0f, 0.6f, 0.05f);
    MaterialPtr needle = lamp(1.0f, 0.2f, 0.1f);
    MaterialPtr dial = colour(0.05f, 0.05f, 0.07f);
    MaterialPtr navScreen = lamp(0.2f, 0.6f, 0.9f);
    MaterialPtr flame = lamp(0.3f, 0.6f, 1.0f);
    MaterialPtr sirenRed = lamp(1.0f, 0.1f, 0.1f);
    MaterialPtr sirenBlue = lamp(0.1f, 0.2f, 1.0f);
    MaterialPtr chassis = colour(0.1f, 0.1f, 0.1f);
    MaterialPtr glass = colour(0.2f, 0.3f, 0.38f);
    MaterialPtr tailLamp = lamp(0.7f, 0.05f, 0.05f);
    MaterialPtr coin = [] {
        MaterialPtr m = colour(1.0f, 0.78f, 0.1f);
        m->emissive = {0.35f, 0.25f, 0.0f};
        return m;
    }();
    MaterialPtr sparkle = lamp(1.0f, 1.0f, 0.7f);
    MaterialPtr magnet = lamp(0.9f, 0.15f, 0.2f);
    MaterialPtr multiplier = lamp(0.2f, 0.85f, 0.3f);
    MaterialPtr nitrous = lamp(0.2f, 0.5f, 1.0f);
};
using PalettePtr = std::shared_ptr<const Palette>;

// A deterministic spread for scenery, so that the scene's look does not take draws from the
// ride's random source.
float scatter(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 10000u) / 10000.0f;
}

GameObject* node(World& w, Transform* parent, std::string name, glm::vec3 position = {},
                 glm::vec3 euler = {}) {
    GameObject* o = w.createObject(std::move(name), parent);
    o->transform().localPosition = position;
    o->transform().localRotation = engine::quatFromEuler(euler);
    return o;
}

GameObject* part(World& w, Transform* parent, std::string name, MeshKind mesh, const MaterialPtr& m,
                 glm::vec3 position, glm::vec3 scale, glm::vec3 euler = {}) {
    GameObject* o = node(w, parent, std::move(name), position, euler);
    o->transform().localScale = scale;
    o->addComponent<engine::MeshRenderer>(mesh, m);
    return o;
}

// A wheel whose own z axis is the axle (the bike spins its wheels about their z).
GameObject* wheel(World& w, Transform* parent, std::string name, const Palette& p,
                  glm::vec3 position, float diameter, float width) {
    GameObject* hub = node(w, parent, std::move(name), position, {0.0f, 90.0f, 0.0f});
    part(w, &hub->transform(), "Tyre", MeshKind::Cylinder, p.tyre, {}, {diameter, width, diameter},
         {90.0f, 0.0f, 0.0f});
    part(w, &hub->transform(), "Rim", MeshKind::Box, p.chrome, {},
         {diameter * 0.7f, diameter * 0.12f, width * 1.1f});
    return hub;
}

// [Bikes] ------------------------------------------------------------------------------------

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
};

// Faster vehicles cost more in the garage; each one is quicker off the line and holds the road
// a little harder.
constexpr BikeDesign kBikes[kBikeCount] = {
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
     false},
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
     false},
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
     false},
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
     false},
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
     false},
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
     false},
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
     true},
};

GameObject* buildBike(World& w, const PalettePtr& pal, const BikeDesign& design) {
    const Palette& p = *pal;
    MaterialPtr paint = lamp(design.body.x, design.body.y, design.body.z);
    paint->emissive *= 0.15f;
    MaterialPtr accent = colour(design.accent.x, design.accent.y, design.accent.z);
    const float half = design.length * 0.5f;

    GameObject* root = w.createObject(std::string("PlayerBike") + design.name);
    root->tag = "Player";
    auto* body = root->addComponent<engine::Rigidbody>();
    body->useGravity = false;
    root->addComponent<engine::BoxCollider>(glm::vec3(0.8f, 1.4f, design.length + 0.7f))->center = {
        0.0f, 0.7f, 0.0f};
    auto* bike = root->addComponent<playerBIKEControl>();
    Transform* r = &root->transform();

    // The first child is the first-person view: the chase camera shows it in its mode 1.
    GameObject* eyes = node(w, r, "FirstPersonView", {0.0f, 1.65f, -0.1f}, {6.0f, 0.0f, 0.0f});
    auto* eyesCamera = eyes->addComponent<engine::Camera>();
    eyesCamera->nearClipPlane = 0.05f;
    eyes->setActive(false);

    GameObject* anchor = node(w, r, "BackAnchor");
    Transform* a = &anchor->transform();
    part(w, a, "Frame", MeshKind::Box, paint, {0.0f, 0.75f, 0.0f},
         {0.34f, 0.42f, design.length * 1.05f});
    part(w, a, "Tank", MeshKind::Box, paint, {0.0f, 1.02f, half * 0.35f}, {0.46f, 0.3f, 0.62f});
    part(w, a, "Stripe", MeshKind::Box, accent, {0.0f, 1.18f, half * 0.35f}, {0.12f, 0.03f, 0.64f});
    part(w, a, "Seat", MeshKind::Box, p.seat, {0.0f, 1.02f, -half * 0.45f}, {0.36f, 0.12f, 0.72f});
    part(w, a, "Exhaust", MeshKind::Cylinder, p.chrome, {0.24f, 0.5f, -half * 0.7f},
         {0.1f, 0.7f, 0.1f}, {90.0f, 0.0f, 0.0f});
    part(w, a, "Fork", MeshKind::Box, p.chrome, {0.0f, 0.8f, half * 0.9f}, {0.08f, 0.8f, 0.08f},
         {-20.0f, 0.0f, 0.0f});
    GameObject* front = wheel(w, a, "FrontWheel", p, {0.0f, 0.35f, half}, 0.7f, 0.16f);
    GameObject* rear = wheel(w, a, "RearWheel", p, {0.0f, 0.35f, -half}, 0.72f, 0.22f);

    GameObject* steering = node(w, a, "Steering", {0.0f, 1.22f, half * 0.82f});
    part(w, &steering->transform(), "Bar", MeshKind::Box, p.chrome, {}, {0.8f, 0.05f, 0.05f});
    part(w, &steering->transform(), "GripLeft", MeshKind::Box, p.seat, {-0.38f, 0.0f, 0.0f},
         {0.12f, 0.07f, 0.07f});
    part(w, &steering->transform(), "GripRight", MeshKind::Box, p.seat, {0.38f, 0.0f, 0.0f},
         {0.12f, 0.07f, 0.07f});

    GameObject* dash =
        node(w, &steering->transform(), "Dashboard", {0.0f, 0.08f, -0.02f}, {-35.0f, 0.0f, 0.0f});
    Transform* d = &dash->transform();
    part(w, d, "Dial", MeshKind::Box, p.dial, {}, {0.34f, 0.16f, 0.02f});
    GameObject* speedNeedle = node(w, d, "SpeedNeedle", {-0.08f, 0.0f, -0.015f});
    part(w, &speedNeedle->transform(), "Hand", MeshKind::Box, p.needle, {0.0f, 0.03f, 0.0f},
         {0.01f, 0.06f, 0.005f});
    GameObject* rpmNeedle = node(w, d, "RpmNeedle", {0.08f, 0.0f, -0.015f});
    part(w, &rpmNeedle->transform(), "Hand", MeshKind::Box, p.needle, {0.0f, 0.03f, 0.0f},
         {0.01f, 0.06f, 0.005f});
    GameObject* speedText = node(w, d, "DashSpeed", {0.0f, -0.05f, -0.015f}, {0.0f, 180.0f, 0.0f});
    auto* dashText = speedText->addComponent<engine::TextMesh>();
    dashText->characterSize = 0.03f;
    dashText->text = "0";
    GameObject* dashLeft = part(w, d, "DashIndicatorLeft", MeshKind::Box, p.indicatorLamp,
                                {-0.15f, 0.06f, -0.015f}, {0.03f, 0.03f, 0.01f});
    GameObject* dashRight = part(w, d, "DashIndicatorRight", MeshKind::Box, p.indicatorLamp,
                                 {0.15f, 0.06f, -0.015f}, {0.03f, 0.03f, 0.01f});
    GameObject* nav = part(w, d, "NavScreen", MeshKind::Box, p.navScreen, {0.0f, 0.13f, 0.0f},
                           {0.16f, 0.1f, 0.01f});

    GameObject* head = part(w, a, "HeadLight", MeshKind::Box, p.headLamp, {0.0f, 1.0f, half + 0.2f},
                            {0.2f, 0.16f, 0.06f});
    GameObject* brake = part(w, a, "BrakeLight", MeshKind::Box, p.brakeLamp,
                             {0.0f, 0.98f, -half - 0.1f}, {0.18f, 0.08f, 0.04f});
    GameObject* leftLamp = part(w, a, "IndicatorLeft", MeshKind::Box, p.indicatorLamp,
                                {-0.22f, 0.95f, half + 0.12f}, {0.07f, 0.05f, 0.05f});
    GameObject* rightLamp = part(w, a, "IndicatorRight", MeshKind::Box, p.indicatorLamp,
                                 {0.22f, 0.95f, half + 0.12f}, {0.07f, 0.05f, 0.05f});
    if (design.police) {
        part(w, a, "SirenRed", MeshKind::Box, p.sirenRed, {-0.18f, 1.3f, -half * 0.8f},
             {0.1f, 0.1f, 0.1f});
        part(w, a, "SirenBlue", MeshKind::Box, p.sirenBlue, {0.18f, 1.3f, -half * 0.8f},
             {0.1f, 0.1f, 0.1f});
    }

    GameObject* riderRoot = node(w, a, "Rider", {0.0f, 1.1f, -half * 0.2f}, {25.0f, 0.0f, 0.0f});
    part(w, &riderRoot->transform(), "Torso", MeshKind::Box, p.rider, {0.0f, 0.35f, 0.0f},
         {0.45f, 0.6f, 0.28f});
    part(w, &riderRoot->transform(), "Helmet", MeshKind::Sphere, p.helmet, {0.0f, 0.78f, 0.05f},
         {0.3f, 0.3f, 0.32f});

    // The nitrous flame; the bike hides it on every live frame while no boost doubles its speed.
    part(w, a, "NitrousEffect", MeshKind::Sphere, p.flame, {0.24f, 0.5f, -half * 0.7f - 0.5f},
         {0.16f, 0.16f, 0.6f});

    bike->dashBoradSpeed = dashText;
    bike->speedGadge = speedNeedle;
    bike->rpmGadge = rpmNeedle;
    bike->breakLights = brake;
    bike->headLights = head;
    bike->leftIndicator = leftLamp;
    bike->rightIndicator = rightLamp;
    bike->dashIndiLeft = dashLeft;
    bike->dashIndiRight = dashRight;
    bike->navCam = nav;
    bike->wheelObjs = {front, rear};
    bike->backAnchor = anchor;
    bike->Steering = steering;
    bike->turnSpeed = design.turnSpeed;
    bike->carSpeed = 2.1f;
    bike->accelerationSpeed = design.accelerationSpeed;
    bike->deaccelerationSpeed = design.deaccelerationSpeed;
    bike->tilt = design.tilt;
    bike->limits = {-9.0f, 9.0f};
    bike->wheelSpeed = design.wheelSpeed;
    bike->Steeringlimits = {-design.steering, design.steering};
    return root;
}

// [Traffic] ----------------------------------------------------------------------------------

struct VehicleKind {
    const char* name;
    glm::vec3 size;  // width, height, length of the body
    float speed;     // units per second; every bike's floor speed is higher
    int axles;
    bool heavy;
    bool cabin;  // a passenger cabin on top of a lower body
};

constexpr VehicleKind kVehicles[] = {
    {"Sedan", {1.9f, 1.4f, 4.4f}, 10.0f, 2, false, true},
    {"Hatchback", {1.8f, 1.5f, 3.8f}, 9.0f, 2, false, true},
    {"Taxi", {1.9f, 1.45f, 4.5f}, 11.0f, 2, false, true},
    {"Van", {2.1f, 2.3f, 5.2f}, 8.5f, 2, false, false},
    {"Pickup", {2.0f, 1.8f, 5.2f}, 9.5f, 2, false, true},
    {"Bus", {2.6f, 3.2f, 11.0f}, 7.0f, 2, true, false},
    {"Truck", {2.6f, 3.5f, 9.5f}, 7.5f, 3, true, false},
    {"Tanker", {2.6f, 3.1f, 10.5f}, 6.5f, 3, true, false},
};
constexpr int kVehicleKinds = static_cast<int>(std::size(kVehicles));

constexpr glm::vec3 kCarColours[] = {
    {0.75f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.7f},  {0.85f, 0.85f, 0.85f}, {0.15f, 0.15f, 0.15f},
    {0.2f, 0.55f, 0.3f}, {0.6f, 0.6f, 0.65f}, {0.55f, 0.35f, 0.15f}};

// A volume beside the vehicle in which a pass counts as a close call.
void closeCallVolume(World& w, Transform* parent, std::string name, float x,
                     const glm::vec3& size) {
    GameObject* v = node(w, parent, std::move(name), {x, 0.0f, 0.0f});
    v->addComponent<engine::BoxCollider>(glm::vec3(3.0f, 2.0f, size.z + 2.0f), true)->center = {
        0.0f, 1.0f, 0.0f};
    v->addComponent<CloseCall>();
}

GameObject* buildVehicle(World& w, const PalettePtr& pal, int index) {
    const Palette& p = *pal;
    const VehicleKind& kind = kVehicles[index % kVehicleKinds];
    const glm::vec3 tint = kind.name == std::string("Taxi")
                               ? glm::vec3(0.95f, 0.75f, 0.1f)
                               : kCarColours[index % std::size(kCarColours)];
    MaterialPtr paint = colour(tint.x, tint.y, tint.z);
    const glm::vec3 s = kind.size;
    const float ride = 0.35f;  // body clearance above the road

    GameObject* root = w.createObject(std::string(kind.name) + std::to_string(index));
    root->tag = "trafficCar";
    // The chassis is the vehicle's own renderer: leaving view is judged by it.
    root->addComponent<engine::MeshRenderer>(MeshKind::Box, p.chassis);
    root->addComponent<engine::BoxCollider>(s)->center = {0.0f, ride + s.y * 0.5f, 0.0f};
    root->addComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints::FreezeAll;
    auto* car = root->addComponent<trafficCar>();
    if (kind.heavy) root->addComponent<JustOneHeavyVechileOnScene>();
    Transform* r = &root->transform();

    if (kind.cabin) {
        part(w, r, "Body", MeshKind::Box, paint, {0.0f, ride + s.y * 0.25f, 0.0f},
             {s.x, s.y * 0.5f, s.z});
        part(w, r, "Cabin", MeshKind::Box, paint, {0.0f, ride + s.y * 0.72f, -s.z * 0.05f},
             {s.x * 0.92f, s.y * 0.45f, s.z * 0.55f});
        part(w, r, "Windows", MeshKind::Box, p.glass, {0.0f, ride + s.y * 0.74f, -s.z * 0.05f},
             {s.x * 0.94f, s.y * 0.3f, s.z * 0.5f});
    } else {
        part(w, r, "Body", MeshKind::Box, paint, {0.0f, ride + s.y * 0.5f, 0.0f}, s);
        part(w, r, "Windscreen", MeshKind::Box, p.glass,
             {0.0f, ride + s.y * 0.72f, -s.z * 0.5f - 0.01f}, {s.x * 0.9f, s.y * 0.3f, 0.04f});
    }
    part(w, r, "TailLights", MeshKind::Box, p.tailLamp, {0.0f, ride + 0.35f, -s.z * 0.5f - 0.02f},
         {s.x * 0.9f, 0.15f, 0.04f});

    const float diameter = kind.heavy ? 1.1f : 0.7f;
    for (int axle = 0; axle < kind.axles; ++axle) {
        const float z = -s.z * 0.38f +
                        s.z * 0.76f * static_cast<float>(axle) / static_cast<float>(kind.axles - 1);
        for (float side : {-1.0f, 1.0f}) {
            GameObject* hub = node(w, r, "Wheel", {side * s.x * 0.48f, diameter * 0.5f, z});
            part(w, &hub->transform(), "Tyre", MeshKind::Cylinder, p.tyre, {},
                 {0.3f, diameter, diameter}, {0.0f, 0.0f, 90.0f});
            car->wheelObjs.emplace_back(hub);
        }
    }
    closeCallVolume(w, r, "CloseCallLeftSide", -(s.x * 0.5f + 1.5f), s);
    closeCallVolume(w, r, "CloseCallRightSide", s.x * 0.5f + 1.5f, s);

    car->speed = kind.speed + 0.5f * static_cast<float>(index % 3);
    car->wheelTurnSpeed = kind.speed * 60.0f / diameter;
    return root;
}

// [Coins and pickups] ------------------------------------------------------------------------

GameObject* buildCoin(World& w, const Palette& p, Transform* group, glm::vec3 at) {
    GameObject* coin = w.createObject("Coin", group);
    coin->transform().localPosition = at;
    coin->tag = "coin";
    coin->addComponent<engine::MeshRenderer>(MeshKind::Sphere, p.coin);
    coin->addComponent<engine::BoxCollider>(glm::vec3(1.5f), true);
    coin->addComponent<coinControl>();
    coin->addComponent<Destroyer>();
    // The first child is the pickup effect, shown when the bike takes the coin.
    GameObject* effect = part(w, &coin->transform(), "PickupEffect", MeshKind::Sphere, p.sparkle,
                              {}, glm::vec3(1.8f));
    effect->setActive(false);
    GameObject* ring = part(w, &coin->transform(), "Ring", MeshKind::Cylinder, p.coin, {},
                            {1.3f, 0.12f, 1.3f}, {90.0f, 0.0f, 0.0f});
    auto* spin = ring->addComponent<TyreSpin>();
    spin->z = 4.0f;
    return coin;
}

// Groups spawn with their origin 0 to 12.5 units right of the road's centre; their coins sit
// 6.25 units to the left of it, so that every group lands on the road.
constexpr float kCoinGroupShift = -6.25f;

enum class CoinPattern { Line, Zigzag, Wave };

GameObject* buildCoinGroup(World& w, const PalettePtr& pal, CoinPattern pattern) {
    const char* names[] = {"CoinLine", "CoinZigzag", "CoinWave"};
    GameObject* root = w.createObject(names[static_cast<int>(pattern)]);
    root->addComponent<ChildlessRemover>();
    for (int i = 0; i < 10; ++i) {
        float x = kCoinGroupShift;
        if (pattern == CoinPattern::Zigzag) x += (i % 2 == 0) ? -1.5f : 1.5f;
        if (pattern == CoinPattern::Wave) x += 3.0f * std::sin(static_cast<float>(i) * 0.6f);
        buildCoin(w, *pal, &root->transform(), {x, 0.0f, 5.0f * static_cast<float>(i)});
    }
    return root;
}

// The bike recognises a pickup by its name: "Magnet", "Multiplier" or "InstantNitrous".
GameObject* buildPickup(World& w, const MaterialPtr& look, const char* name, const char* label) {
    GameObject* root = w.createObject(name);
    root->addComponent<engine::MeshRenderer>(MeshKind::Box, look);
    root->addComponent<engine::BoxCollider>(glm::vec3(3.0f), true);
    root->addComponent<Destroyer>();
    auto* spin = root->addComponent<Spin>();
    spin->y = 2.0f;
    // The label is the first child: the spin keeps it facing the rider.
    GameObject* text =
        node(w, &root->transform(), "Label", {0.0f, 1.2f, 0.0f}, {0.0f, 180.0f, 0.0f});
    auto* mesh = text->addComponent<engine::TextMesh>();
    mesh->text = label;
    mesh->characterSize = 0.5f;
    return root;
}

// [Road and scenery] -------------------------------------------------------------------------

enum class Env { City, Hills };

GameObject* buildTree(World& w, const Palette& p, Transform* parent, glm::vec3 at, float height,
                      bool pine) {
    GameObject* tree = node(w, parent, "Tree", at);
    tree->addComponent<sideStaticObjects>();
    tree->addComponent<rockRotate>();
    part(w, &tree->transform(), "Trunk", MeshKind::Cylinder, p.trunk, {0.0f, height * 0.25f, 0.0f},
         {0.4f, height * 0.5f, 0.4f});
    if (pine)
        part(w, &tree->transform(), "Needles", MeshKind::Cylinder, p.pine,
             {0.0f, height * 0.65f, 0.0f}, {height * 0.35f, height * 0.7f, height * 0.35f});
    else
        part(w, &tree->transform(), "Crown", MeshKind::Sphere, p.leaves,
             {0.0f, height * 0.7f, 0.0f}, glm::vec3(height * 0.5f));
    return tree;
}

void cityProps(World& w, const Palette& p, Transform* seg, int salt) {
    const float L = kRoadSegmentLength;
    part(w, seg, "PavementLeft", MeshKind::Box, p.pavement, {-16.0f, 0.05f, L * 0.5f},
         {12.0f, 0.3f, L});
    part(w, seg, "PavementRight", MeshKind::Box, p.pavement, {16.0f, 0.05f, L * 0.5f},
         {12.0f, 0.3f, L});
    for (int i = 0; i < 10; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const int k = i * 2 + (side > 0 ? 1 : 0);
            const float h = 14.0f + 40.0f * scatter(k, salt);
            const float width = 14.0f + 8.0f * scatter(k, salt + 1);
            const float z = 25.0f + 50.0f * static_cast<float>(i);
            GameObject* b = part(w, seg, "Building", MeshKind::Box,
                                 p.buildings[static_cast<std::size_t>(k) % p.buildings.size()],
                                 {side * (24.0f + width * 0.5f), h * 0.5f, z}, {width, h, 40.0f});
            b->addComponent<sideStaticObjects>();
        }
        for (float side : {-1.0f, 1.0f}) {
            GameObject* post =
                part(w, seg, "StreetLamp", MeshKind::Cylinder, p.lampPost,
                     {side * 11.0f, 3.0f, 50.0f * static_cast<float>(i)}, {0.2f, 6.0f, 0.2f});
            part(w, &post->transform(), "Bulb", MeshKind::Sphere, p.windowLight, {0.0f, 0.5f, 0.0f},
                 {3.0f, 0.1f, 3.0f});
        }
    }
}

void hillProps(World& w, const Palette& p, Transform* seg, int salt) {
    const float L = kRoadSegmentLength;
    part(w, seg, "GrassLeft", MeshKind::Plane, p.grass, {-60.0f, -0.02f, L * 0.5f},
         {10.0f, 1.0f, L / 10.0f});
    part(w, seg, "GrassRight", MeshKind::Plane, p.grass, {60.0f, -0.02f, L * 0.5f},
         {10.0f, 1.0f, L / 10.0f});
    for (int i = 0; i < 16; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const int k = i * 2 + (side > 0 ? 1 : 0);
            const float x = side * (14.0f + 20.0f * scatter(k, salt));
            const float z = 8.0f + 31.0f * static_cast<float>(i) + 10.0f * scatter(k, salt + 2);
            buildTree(w, p, seg, {x, 0.0f, z}, 6.0f + 6.0f * scatter(k, salt + 3),
                      scatter(k, salt + 4) > 0.5f);
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const int k = i * 2 + (side > 0 ? 1 : 0);
            const float size = 60.0f + 60.0f * scatter(k, salt + 5);
            GameObject* hill = part(w, seg, "Hill", MeshKind::Sphere, p.hill,
                                    {side * (120.0f + size * 0.4f), -size * 0.15f,
                                     60.0f + 125.0f * static_cast<float>(i)},
                                    {size * 1.4f, size * 0.6f, size});
            hill->addComponent<sideStaticObjects>();
        }
        GameObject* boulder = part(
            w, seg, "Rock", MeshKind::Sphere, p.rock,
            {(i % 2 == 0 ? -1.0f : 1.0f) * 12.5f, 0.3f, 100.0f * static_cast<float>(i) + 40.0f},
            {2.0f, 1.2f, 1.6f});
        boulder->addComponent<rockRotate>();
    }
}

// One segment: a trigger over its whole length, the road with its marks, and the roadside.
GameObject* buildSegment(World& w, const Palette& p, Transform* env, const std::string& name,
                         float z, Env kind, int salt) {
    const float L = kRoadSegmentLength;
    GameObject* seg = node(w, env, name, {0.0f, 0.0f, z});
    seg->addComponent<engine::BoxCollider>(glm::vec3(60.0f, 20.0f, L), true)->center = {0.0f, 5.0f,
                                                                                        L * 0.5f};
    auto* road = seg->addComponent<RoadGenerator>();
    road->BlockDistance = L;
    Transform* s = &seg->transform();

    part(w, s, "Asphalt", MeshKind::Box, p.asphalt, {0.0f, -0.1f, L * 0.5f}, {20.0f, 0.2f, L});
    part(w, s, "KerbLeft", MeshKind::Box, p.kerb, {-10.25f, 0.05f, L * 0.5f}, {0.5f, 0.3f, L});
    part(w, s, "KerbRight", MeshKind::Box, p.kerb, {10.25f, 0.05f, L * 0.5f}, {0.5f, 0.3f, L});
    part(w, s, "EdgeLineLeft", MeshKind::Box, p.laneMark, {-9.6f, 0.01f, L * 0.5f},
         {0.2f, 0.02f, L});
    part(w, s, "EdgeLineRight", MeshKind::Box, p.laneMark, {9.6f, 0.01f, L * 0.5f},
         {0.2f, 0.02f, L});
    part(w, s, "CentreLine", MeshKind::Box, p.laneMark, {0.0f, 0.01f, L * 0.5f}, {0.3f, 0.02f, L});
    // Dashed lane marks: what makes the speed felt.
    constexpr float kDashEvery = 16.0f;
    for (float x : {-5.0f, 5.0f})
        for (float d = 0; d < L; d += kDashEvery)
            part(w, s, "LaneMark", MeshKind::Box, p.laneMark, {x, 0.01f, d + 2.0f},
                 {0.2f, 0.02f, 4.0f});

    if (kind == Env::City)
        cityProps(w, p, s, salt);
    else
        hillProps(w, p, s, salt);
    return seg;
}

GameObject* buildEnvironment(World& w, const Palette& p, const std::string& name, Env kind) {
    GameObject* env = w.createObject(name);
    // The bike starts at z 0 inside the first segment; the second lies right ahead of it.
    const float first = -100.0f;
    GameObject* a = buildSegment(w, p, &env->transform(), name + "RoadA", first, kind, 11);
    GameObject* b =
        buildSegment(w, p, &env->transform(), name + "RoadB", first + kRoadSegmentLength, kind, 37);
    a->getComponent<RoadGenerator>()->otherRoadBlock = b;
    b->getComponent<RoadGenerator>()->otherRoadBlock = a;
    return env;
}

Prefab sideTreeTemplate(const PalettePtr& pal, int variant) {
    return Prefab{"SideTree" + std::to_string(variant), [pal, variant](World& w) {
                      GameObject* holder = w.createObject("SideTree");
                      holder->addComponent<Destroyer>();
                      // The root stone is what the camera loses sight of when the tree is passed.
                      holder->addComponent<engine::MeshRenderer>(MeshKind::Sphere, pal->rock);
                      buildTree(w, *pal, &holder->transform(), {},
                                10.0f + 4.0f * static_cast<float>(variant), variant % 2 == 1);
                      return holder;
                  }};
}

// [Read-outs] --------------------------------------------------------------------------------

engine::ScreenText* screenText(World& w, Transform* parent, std::string name, std::string text,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
                               engine::TextAlignment alignment) {
    GameObject* o = w.createObject(std::move(name), parent);
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->setAnchor(anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->size = size;
    auto* t = o->addComponent<engine::ScreenText>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

}  // namespace

void buildGameplayScene(World& world) {
    // A ride starts from the process's first state, whatever rides and scenes came before.
    ride::resetRunState();
    World& w = world;
    auto pal = std::make_shared<const Palette>();
    const Palette& p = *pal;

    // [Run interface holders] The run interface fills these in; the ride reaches them.
    GameObject* canvas = w.createObject("Canvas");
    buildRideSounds(w, *canvas);
    auto* powerUps = buildPowerUps(w);
    GameObject* hudObject = w.createObject("UIControl");
    auto* hud = hudObject->addComponent<UIControl>();

    // [Light] A low afternoon sun from behind the rider's left; the fog hides where the road
    // ahead is still being laid.
    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun->addComponent<engine::Light>();
    auto* look = w.createObject("RenderSettings")->addComponent<engine::RenderSettings>();
    look->fog = true;
    look->fogStartDistance = 250.0f;
    look->fogEndDistance = 950.0f;

    // [Camera and sky]
    GameObject* cameraObject = w.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1000.0f;
    camera->backgroundColor = {0.45f, 0.68f, 0.95f, 1.0f};
    auto* chase = cameraObject->addComponent<BIKECamera>();
    // Modes: chase, first person (the bike's own view), high chase.
    chase->OffectTypes = {{0.0f, 3.4f, -8.0f}, {0.0f, 1.65f, -0.1f}, {0.0f, 9.0f, -17.0f}};
    chase->camRotations = {{10.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}};

    GameObject* sky = part(w, nullptr, "Sky", MeshKind::Quad, p.sky, {0.0f, 150.0f, 950.0f},
                           {3200.0f, 900.0f, 1.0f});
    auto* follow = sky->addComponent<skyFollow>();
    follow->targetTrans = cameraObject;
    follow->offset = {0.0f, 150.0f, 950.0f};

    // [Environments] Exactly one is shown, by "SelectedEnv".
    GameObject* city = buildEnvironment(w, p, "CityEnv", Env::City);
    GameObject* hills = buildEnvironment(w, p, "HillEnv", Env::Hills);

    // [HUD read-outs] The run interface lays out the rest of the HUD around these.
    GameObject* gameUi = w.createObject("GameUI");
    Transform* ui = &gameUi->transform();
    auto* speed = screenText(w, ui, "SpeedText", "0 km/h", {1.0f, 1.0f}, {-30.0f, -24.0f},
                             {300.0f, 60.0f}, 44.0f, engine::TextAlignment::LowerRight);
    auto* distance = screenText(w, ui, "DistanceText", "0 m", {0.5f, 0.0f}, {0.0f, 20.0f},
                                {300.0f, 50.0f}, 36.0f, engine::TextAlignment::UpperCenter);
    auto* score = screenText(w, ui, "GamePlayScoreText", "0", {1.0f, 0.0f}, {-30.0f, 20.0f},
                             {300.0f, 50.0f}, 36.0f, engine::TextAlignment::UpperRight);
    // The indicator arrows the bike's indicators light.
    screenText(w, ui, "IndicatorArrowLeft", "<", {0.0f, 0.5f}, {30.0f, 0.0f}, {80.0f, 80.0f}, 64.0f,
               engine::TextAlignment::MiddleLeft)
        ->gameObject()
        .tag = "left";
    screenText(w, ui, "IndicatorArrowRight", ">", {1.0f, 0.5f}, {-30.0f, 0.0f}, {80.0f, 80.0f},
               64.0f, engine::TextAlignment::MiddleRight)
        ->gameObject()
        .tag = "right";
    // The coin counter is a 3D text in front of the chase camera.
    GameObject* coinsObject =
        node(w, &cameraObject->transform(), "CoinsText", {-3.6f, 1.95f, 4.0f});
    auto* coins = coinsObject->addComponent<engine::TextMesh>();
    coins->text = "000";
    coins->characterSize = 0.35f;
    coins->color = {1.0f, 0.85f, 0.2f, 1.0f};
    coins->anchor = engine::TextAlignment::UpperLeft;

    // [Start and end panels]
    GameObject* starter = w.createObject("StarterBtn");
    screenText(w, &starter->transform(), "Label", "START", {0.5f, 0.5f}, {}, {300.0f, 80.0f}, 56.0f,
               engine::TextAlignment::MiddleCenter);
    // The start counter's look comes with the HUD.
    GameObject* startCounter = w.createObject("StartCounter");

    GameObject* glassObject = w.createObject("BrokenGlass");
    glassObject->addComponent<engine::RectTransform>()->stretch();
    auto* glass = glassObject->addComponent<engine::Image>();
    glass->sprite = "broken_glass";
    glass->color = {1.0f, 1.0f, 1.0f, 0.35f};
    glass->raycastTarget = false;

    GameObject* gameOver = w.createObject("GameOver");
    screenText(w, &gameOver->transform(), "Title", "GAME OVER", {0.5f, 0.3f}, {}, {700.0f, 120.0f},
               84.0f, engine::TextAlignment::MiddleCenter);
    GameObject* detail = w.createObject("GameOverDetail", &gameOver->transform());
    auto* detailRect = detail->addComponent<engine::RectTransform>();
    detailRect->setAnchor({0.5f, 0.55f});
    detailRect->size = {700.0f, 240.0f};
    detail->addComponent<GameOverAnimation>();

    // [The ride]
    GameObject* controllerObject = w.createObject("GamePlayController");
    auto* controller = controllerObject->addComponent<GamePlayController>();
    for (int i = 0; i < kTrafficTemplateCount; ++i)
        controller->trafficCars.push_back(
            Prefab{"Traffic" + std::to_string(i),
                   [pal, i](World& wb) { return buildVehicle(wb, pal, i); }});
    for (int i = 0; i < 3; ++i) controller->sideTres.push_back(sideTreeTemplate(pal, i));
    // The spawner never draws the last coin group: the wave is a spare that only scene
    // scripts use.
    for (CoinPattern pattern : {CoinPattern::Line, CoinPattern::Zigzag, CoinPattern::Wave})
        controller->coinsParent.push_back(Prefab{
            "CoinGroup", [pal, pattern](World& wb) { return buildCoinGroup(wb, pal, pattern); }});
    controller->powerPickups = {
        Prefab{"Magnet",
               [pal](World& wb) { return buildPickup(wb, pal->magnet, "MagnetPickup", "M"); }},
        Prefab{"Multiplier",
               [pal](World& wb) {
                   return buildPickup(wb, pal->multiplier, "MultiplierPickup", "2X");
               }},
        Prefab{"InstantNitrous",
               [pal](World& wb) {
                   return buildPickup(wb, pal->nitrous, "InstantNitrousPickup", "N2O");
               }},
    };
    for (const BikeDesign& design : kBikes)
        controller->playerBIKEs.push_back(
            Prefab{design.name, [pal, &design](World& wb) { return buildBike(wb, pal, design); }});
    // The last lane entry is never drawn: it marks the centre line.
    controller->trafficPositions = {kLaneXs[0], kLaneXs[1], kLaneXs[2], kLaneXs[3], 0.0f};
    controller->GameOverController = gameOver;
    controller->gameUi = gameUi;
    controller->coinsText = coins;
    controller->speedText = speed;
    controller->distanceText = distance;
    controller->GamePlayScoreText = score;
    controller->bikeMainCamera = camera;
    controller->CityEnv = city;
    controller->HillEnv = hills;
    controller->gODetail = detail;
    controller->StarterBtn = starter;
    controller->StartCounter = startCounter;
    controller->BrokenGlass = glassObject;
    controller->powerUpsHandler = powerUps;
    buildPowerUpMeters(w, *gameUi, *cameraObject, *controller, *powerUps);
    (void)hud;

    // The tilt hint: its removal starts the run's spawning.
    GameObject* hint = w.createObject("TiltHint");
    screenText(w, &hint->transform(), "Text", "Tilt to steer - hold W to ride", {0.5f, 0.4f}, {},
               {900.0f, 80.0f}, 48.0f, engine::TextAlignment::MiddleCenter);
    hint->addComponent<TiltTuto>()->controller = controller;

    GameObject* controls = w.createObject("RideControls");
    controls->addComponent<RideKeyboardControls>()->controller = controller;

    // The lamp and siren buttons, part of the in-run HUD; the siren plays while its source is
    // enabled.
    GameObject* lights = w.createObject("LightAndSiren", ui);
    auto* siren = lights->addComponent<engine::AudioSource>();
    siren->clip = w.audio().clip(clips::kSiren);
    siren->loop = true;
    siren->setEnabled(false);
    auto* lightsManager = lights->addComponent<LightAndSirenManager>();
    lightsManager->lightON =
        &screenText(w, &lights->transform(), "LightOn", "LIGHTS ON", {0.0f, 1.0f}, {20.0f, -20.0f},
                    {220.0f, 40.0f}, 24.0f, engine::TextAlignment::LowerLeft)
             ->gameObject();
    lightsManager->lightOFF =
        &screenText(w, &lights->transform(), "LightOff", "LIGHTS OFF", {0.0f, 1.0f},
                    {20.0f, -20.0f}, {220.0f, 40.0f}, 24.0f, engine::TextAlignment::LowerLeft)
             ->gameObject();

    // The HUD around the read-outs above, last so that its panels are drawn on top.
    buildGameplayHud(w);
}

}  // namespace scenes
