#include "scenes/gameplay_traffic.h"

#include <string>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/mesh_renderer.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "ride/close_call.h"
#include "ride/just_one_heavy_vechile_on_scene.h"
#include "ride/traffic_car.h"
#include "common/scene_kit.h"
#include "scenes/gameplay_sounds.h"

using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshKind;
using engine::Transform;
using engine::World;

namespace scenes {
namespace {

// A sound placed in the world, heard from its side of the camera and shifting in pitch as it
// passes; silent until something plays it, unless it loops.
engine::AudioSource* placedSound(World& w, GameObject& o, const char* clip, float volume,
                                 bool loops) {
    auto* s = o.addComponent<engine::AudioSource>();
    s->clip = w.audio().clip(clip);
    s->volume = volume;
    s->loop = loops;
    s->playOnAwake = loops;
    s->spatialBlend = 1.0f;
    return s;
}

// A volume beside the vehicle in which a pass counts as a close call, with the pass's whoosh
// (and a horn on the vehicles that sound one) on that side.
void closeCallVolume(World& w, Transform* parent, std::string name, float x, const glm::vec3& size,
                     bool horn) {
    GameObject* v = node(w, parent, std::move(name), {x, 0.0f, 0.0f});
    v->addComponent<engine::BoxCollider>(glm::vec3(3.0f, 2.0f, size.z + 2.0f), true)->center = {
        0.0f, 1.0f, 0.0f};
    auto* call = v->addComponent<CloseCall>();
    call->passSound = placedSound(w, *v, clips::kNearMiss, 0.9f, false);
    if (horn) call->hornSound = placedSound(w, *v, clips::kHorn, 0.5f, false);
}

}  // namespace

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
    // The chassis is the vehicle's own renderer; the vehicle stays in view while any part shows.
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
    // The heavy vehicles and the taxis sound their horns at a close pass.
    const bool horn = kind.heavy || kind.name == std::string("Taxi");
    closeCallVolume(w, r, "CloseCallLeftSide", -(s.x * 0.5f + 1.5f), s, horn);
    closeCallVolume(w, r, "CloseCallRightSide", s.x * 0.5f + 1.5f, s, horn);
    // The engine and tyres, all along the road: a heavy vehicle lower and louder, each kind a
    // little apart from the next, so that the traffic is not one note.
    engine::AudioSource* hum =
        placedSound(w, *root, clips::kTrafficHum, kind.heavy ? 0.45f : 0.3f, true);
    hum->pitch = (kind.heavy ? 0.65f : 0.95f) + 0.06f * static_cast<float>(index % 5);
    hum->minDistance = kind.heavy ? 8.0f : 5.0f;
    hum->maxDistance = 140.0f;
    car->engineSound = hum;

    car->speed = kind.speed + 0.5f * static_cast<float>(index % 3);
    car->wheelTurnSpeed = kind.speed * 60.0f / diameter;
    return root;
}

}  // namespace scenes
