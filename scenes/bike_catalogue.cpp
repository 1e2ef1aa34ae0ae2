/*
 * Builds a bike out of boxes, cylinders and spheres, placed from the design's length and coloured
 * from its paints and the shared palette. buildBikeModel hangs everything under one anchor node,
 * then nests the steering, the dashboard and the needles so that turning a node carries its
 * children along. The parts that are moved or lit later are returned in a BikeModel; the rest stay
 * plain scenery. The ride and the garage get the same model this way.
 */
#include "scenes/bike_catalogue.h"

#include <string>

#include "engine/text_mesh.h"
#include "engine/world.h"
#include "common/scene_kit.h"

// GCC 12 reports the short text given to the dashboard's speed readout, once addComponent is
// inlined before it, as a copy of an impossible length that overlaps itself; a false alarm of
// its range analysis (the same assignment elsewhere draws none).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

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
    // The quarter turn about y points the hub's z axis across the bike, along the axle, so a spin
    // about z rolls the wheel.
    GameObject* hub = node(w, parent, std::move(name), position, {0.0f, 90.0f, 0.0f});
    // The cylinder's own axis is y, hence the width in the middle of the scale; the turn about x
    // lays that axis along the hub's z.
    part(w, &hub->transform(), "Tyre", MeshKind::Cylinder, p.tyre, {}, {diameter, width, diameter},
         {90.0f, 0.0f, 0.0f});
    // A bar slightly wider than the tyre: at width 0.16 it measures 0.176 and stands out 0.008 on
    // each side. Not being round, it makes the spin visible.
    part(w, &hub->transform(), "Rim", MeshKind::Box, p.chrome, {},
         {diameter * 0.7f, diameter * 0.12f, width * 1.1f});
    return hub;
}

}  // namespace

BikeModel buildBikeModel(World& w, Transform& parent, const Palette& p, const BikeDesign& design) {
    // Starts from a lamp look and cuts its glow to 15 percent, leaving the bodywork a faint light
    // of its own in the dark.
    MaterialPtr paint = lamp(design.body.x, design.body.y, design.body.z);
    paint->emissive *= 0.15f;
    MaterialPtr accent = colour(design.accent.x, design.accent.y, design.accent.z);
    // The wheels sit at plus and minus half, so the design's length is the distance between the
    // axles. Most lengthwise places are shares of it: a length of 2 gives half = 1, a frame of 2.1
    // and a tank 0.35 ahead of the middle.
    const float half = design.length * 0.5f;
    BikeModel m;

    m.anchor = node(w, &parent, "BackAnchor");
    Transform* a = &m.anchor->transform();
    part(w, a, "Frame", MeshKind::Box, paint, {0.0f, 0.75f, 0.0f},
         {0.34f, 0.42f, design.length * 1.05f});
    part(w, a, "Tank", MeshKind::Box, paint, {0.0f, 1.02f, half * 0.35f}, {0.46f, 0.3f, 0.62f});
    // The tank's top is at 1.02 + 0.15 = 1.17 and the stripe spans 1.165 to 1.195, so it shows
    // above the paint instead of sharing its surface.
    part(w, a, "Stripe", MeshKind::Box, accent, {0.0f, 1.18f, half * 0.35f}, {0.12f, 0.03f, 0.64f});
    part(w, a, "Seat", MeshKind::Box, p.seat, {0.0f, 1.02f, -half * 0.45f}, {0.36f, 0.12f, 0.72f});
    part(w, a, "Exhaust", MeshKind::Cylinder, p.chrome, {0.24f, 0.5f, -half * 0.7f},
         {0.1f, 0.7f, 0.1f}, {90.0f, 0.0f, 0.0f});
    part(w, a, "Fork", MeshKind::Box, p.chrome, {0.0f, 0.8f, half * 0.9f}, {0.08f, 0.8f, 0.08f},
         {-20.0f, 0.0f, 0.0f});
    // The height of the axle, 0.35, is the front wheel's radius, so that tyre just reaches the
    // ground at y 0.
    m.frontWheel = wheel(w, a, "FrontWheel", p, {0.0f, 0.35f, half}, 0.7f, 0.16f);
    m.rearWheel = wheel(w, a, "RearWheel", p, {0.0f, 0.35f, -half}, 0.72f, 0.22f);

    // The pivot for the handlebar: bar, grips and dashboard are its children, so they turn
    // together when it is rotated.
    m.steering = node(w, a, "Steering", {0.0f, 1.22f, half * 0.82f});
    Transform* s = &m.steering->transform();
    part(w, s, "Bar", MeshKind::Box, p.chrome, {}, {0.8f, 0.05f, 0.05f});
    part(w, s, "GripLeft", MeshKind::Box, p.seat, {-0.38f, 0.0f, 0.0f}, {0.12f, 0.07f, 0.07f});
    part(w, s, "GripRight", MeshKind::Box, p.seat, {0.38f, 0.0f, 0.0f}, {0.12f, 0.07f, 0.07f});

    GameObject* dash = node(w, s, "Dashboard", {0.0f, 0.08f, -0.02f}, {-35.0f, 0.0f, 0.0f});
    Transform* d = &dash->transform();
    part(w, d, "Dial", MeshKind::Box, p.dial, {}, {0.34f, 0.16f, 0.02f});
    // An empty pivot with the hand as its child. The hand is 0.06 long and raised by 0.03, so its
    // lower end rests on the pivot and it swings like a clock's. At z -0.015 it clears the dial's
    // face at -0.01.
    m.speedNeedle = node(w, d, "SpeedNeedle", {-0.08f, 0.0f, -0.015f});
    part(w, &m.speedNeedle->transform(), "Hand", MeshKind::Box, p.needle, {0.0f, 0.03f, 0.0f},
         {0.01f, 0.06f, 0.005f});
    m.rpmNeedle = node(w, d, "RpmNeedle", {0.08f, 0.0f, -0.015f});
    part(w, &m.rpmNeedle->transform(), "Hand", MeshKind::Box, p.needle, {0.0f, 0.03f, 0.0f},
         {0.01f, 0.06f, 0.005f});
    GameObject* speedText = node(w, d, "DashSpeed", {0.0f, -0.05f, -0.015f}, {0.0f, 180.0f, 0.0f});
    m.dashSpeed = speedText->addComponent<engine::TextMesh>();
    m.dashSpeed->characterSize = 0.03f;
    m.dashSpeed->text = "0";
    m.dashLeft = part(w, d, "DashIndicatorLeft", MeshKind::Box, p.indicatorLamp,
                      {-0.15f, 0.06f, -0.015f}, {0.03f, 0.03f, 0.01f});
    m.dashRight = part(w, d, "DashIndicatorRight", MeshKind::Box, p.indicatorLamp,
                       {0.15f, 0.06f, -0.015f}, {0.03f, 0.03f, 0.01f});
    m.navScreen = part(w, d, "NavScreen", MeshKind::Box, p.navScreen, {0.0f, 0.13f, 0.0f},
                       {0.16f, 0.1f, 0.01f});

    m.headLight = part(w, a, "HeadLight", MeshKind::Box, p.headLamp, {0.0f, 1.0f, half + 0.2f},
                       {0.2f, 0.16f, 0.06f});
    m.brakeLight = part(w, a, "BrakeLight", MeshKind::Box, p.brakeLamp, {0.0f, 0.98f, -half - 0.1f},
                        {0.18f, 0.08f, 0.04f});
    m.leftLamp = part(w, a, "IndicatorLeft", MeshKind::Box, p.indicatorLamp,
                      {-0.22f, 0.95f, half + 0.12f}, {0.07f, 0.05f, 0.05f});
    m.rightLamp = part(w, a, "IndicatorRight", MeshKind::Box, p.indicatorLamp,
                       {0.22f, 0.95f, half + 0.12f}, {0.07f, 0.05f, 0.05f});
    // The sirens get no field in BikeModel, so code that wants to flash them would have to look
    // them up by name.
    if (design.police) {
        part(w, a, "SirenRed", MeshKind::Box, p.sirenRed, {-0.18f, 1.3f, -half * 0.8f},
             {0.1f, 0.1f, 0.1f});
        part(w, a, "SirenBlue", MeshKind::Box, p.sirenBlue, {0.18f, 1.3f, -half * 0.8f},
             {0.1f, 0.1f, 0.1f});
    }

    GameObject* riderRoot = node(w, a, "Rider", {0.0f, 1.1f, -half * 0.2f}, {25.0f, 0.0f, 0.0f});
    // The layer is set object by object. A new rider part has to join this list, or the
    // first-person camera, which masks out kRiderLayer, would draw it.
    for (GameObject* body : {riderRoot,
                             part(w, &riderRoot->transform(), "Torso", MeshKind::Box, p.rider,
                                  {0.0f, 0.35f, 0.0f}, {0.45f, 0.6f, 0.28f}),
                             part(w, &riderRoot->transform(), "Helmet", MeshKind::Sphere, p.helmet,
                                  {0.0f, 0.78f, 0.05f}, {0.3f, 0.3f, 0.32f})})
        body->layer = kRiderLayer;

    // The nitrous flame; the bike hides it on every live frame while no boost doubles its speed.
    m.nitrousFlame = part(w, a, "NitrousEffect", MeshKind::Sphere, p.flame,
                          {0.24f, 0.5f, -half * 0.7f - 0.5f}, {0.16f, 0.16f, 0.6f});
    // Plain pointers into the world's objects: they are good for as long as the model itself
    // exists.
    return m;
}

}  // namespace scenes
