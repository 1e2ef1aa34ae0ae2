/*
 * Assembles a rideable bike: a tagged root with body and collider, a first-person camera, the
 * catalogue model and the ride behaviour. The model's parts and the design's numbers are copied
 * into the behaviour's fields, which links it to what it moves and lights.
 */
#include "scenes/gameplay_bikes.h"

#include <string>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "ride/player_bike_control.h"
#include "scenes/gameplay_hud.h"
#include "common/scene_kit.h"

using engine::GameObject;
using engine::World;

namespace scenes {

GameObject* buildBike(World& w, const PalettePtr& pal, const BikeDesign& design) {
    GameObject* root = w.createObject(std::string("PlayerBike") + design.name);
    root->transform().localPosition = kBikeStart;
    root->tag = "Player";
    auto* body = root->addComponent<engine::Rigidbody>();
    body->useGravity = false;
    // Centred at 0.7 with a height of 1.4, the box stands on the ground. The extra 0.7 of length
    // covers 0.35 beyond each axle, the front wheel's radius.
    root->addComponent<engine::BoxCollider>(glm::vec3(0.8f, 1.4f, design.length + 0.7f))->center = {
        0.0f, 0.7f, 0.0f};
    auto* bike = root->addComponent<playerBIKEControl>();

    // The first child is the first-person view: the chase camera shows it in its mode 1.
    GameObject* eyes = node(w, &root->transform(), "FirstPersonView", kFirstPersonEye,
                            {kFirstPersonPitch, 0.0f, 0.0f});
    auto* eyesCamera = eyes->addComponent<engine::Camera>();
    eyesCamera->nearClipPlane = 0.05f;
    // Draws every layer except the rider's body, which would block the view, and the HUD controls,
    // which have their own camera.
    eyesCamera->cullingMask = ~((1u << kRiderLayer) | (1u << kHudControlLayer));
    eyes->setActive(false);

    // Has to follow the view's creation: the model adds its anchor under the same root, and the
    // view must remain the first child.
    const BikeModel m = buildBikeModel(w, root->transform(), *pal, design);
    bike->dashBoradSpeed = m.dashSpeed;
    bike->speedGadge = m.speedNeedle;
    bike->rpmGadge = m.rpmNeedle;
    bike->breakLights = m.brakeLight;
    bike->headLights = m.headLight;
    bike->leftIndicator = m.leftLamp;
    bike->rightIndicator = m.rightLamp;
    bike->dashIndiLeft = m.dashLeft;
    bike->dashIndiRight = m.dashRight;
    bike->navCam = m.navScreen;
    bike->wheelObjs = {m.frontWheel, m.rearWheel};
    bike->backAnchor = m.anchor;
    bike->Steering = m.steering;
    bike->turnSpeed = design.turnSpeed;
    bike->carSpeed = 2.1f;
    bike->accelerationSpeed = design.accelerationSpeed;
    bike->deaccelerationSpeed = design.deaccelerationSpeed;
    bike->tilt = design.tilt;
    bike->limits = {-9.0f, 9.0f};
    bike->wheelSpeed = design.wheelSpeed;
    // One steering figure serves both sides: 30 would give limits of -30 and 30.
    bike->Steeringlimits = {-design.steering, design.steering};
    return root;
}

}  // namespace scenes
