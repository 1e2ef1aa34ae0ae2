#include "scenes/gameplay_bikes.h"

#include <string>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/rigidbody.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "ride/player_bike_control.h"
#include "scenes/gameplay_hud.h"
#include "scenes/scene_kit.h"

using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshKind;
using engine::Transform;
using engine::World;

namespace scenes {
namespace {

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

}  // namespace

GameObject* buildBike(World& w, const PalettePtr& pal, const BikeDesign& design) {
    const Palette& p = *pal;
    MaterialPtr paint = lamp(design.body.x, design.body.y, design.body.z);
    paint->emissive *= 0.15f;
    MaterialPtr accent = colour(design.accent.x, design.accent.y, design.accent.z);
    const float half = design.length * 0.5f;

    GameObject* root = w.createObject(std::string("PlayerBike") + design.name);
    root->transform().localPosition = kBikeStart;
    root->tag = "Player";
    auto* body = root->addComponent<engine::Rigidbody>();
    body->useGravity = false;
    root->addComponent<engine::BoxCollider>(glm::vec3(0.8f, 1.4f, design.length + 0.7f))->center = {
        0.0f, 0.7f, 0.0f};
    auto* bike = root->addComponent<playerBIKEControl>();
    Transform* r = &root->transform();

    // The first child is the first-person view: the chase camera shows it in its mode 1.
    GameObject* eyes =
        node(w, r, "FirstPersonView", kFirstPersonEye, {kFirstPersonPitch, 0.0f, 0.0f});
    auto* eyesCamera = eyes->addComponent<engine::Camera>();
    eyesCamera->nearClipPlane = 0.05f;
    eyesCamera->cullingMask = ~((1u << kRiderLayer) | (1u << kHudControlLayer));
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
    for (GameObject* body : {riderRoot,
                             part(w, &riderRoot->transform(), "Torso", MeshKind::Box, p.rider,
                                  {0.0f, 0.35f, 0.0f}, {0.45f, 0.6f, 0.28f}),
                             part(w, &riderRoot->transform(), "Helmet", MeshKind::Sphere, p.helmet,
                                  {0.0f, 0.78f, 0.05f}, {0.3f, 0.3f, 0.32f})})
        body->layer = kRiderLayer;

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

}  // namespace scenes
