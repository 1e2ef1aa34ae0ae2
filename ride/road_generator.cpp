/*
 * A player-tagged collider entering the trigger moves the partner segment ahead and disarms this
 * one; a delayed SwitchRoadBlocks arms it again. The end of the game cancels that pending call, so
 * a segment disarmed at that moment stays so.
 */
#include "ride/road_generator.h"

#include <string>

#include "engine/collider.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"

RoadGenerator::RoadGenerator() {
    operation("SwitchRoadBlocks", &RoadGenerator::SwitchRoadBlocks);
    operation("cancelDestroy", &RoadGenerator::cancelDestroy);
}

void RoadGenerator::resetRunState() {
    roadBlockCount = 1;
}

void RoadGenerator::onEnable() {
    gameEndedSubscription_ = playerBIKEControl::gameEnded.subscribe([this] { cancelDestroy(); });
}

void RoadGenerator::onDisable() {
    gameEndedSubscription_.reset();
}

void RoadGenerator::onTriggerEnter(engine::Collider& other) {
    if (!ride::containsText(other.gameObject().tag, "Player") || justOnce) return;
    engine::GameObject* next = otherRoadBlock.get();
    // Leaves before justOnce is set, so a segment without a partner is not disarmed.
    if (!next) return;
    next->name = "road" + std::to_string(roadBlockCount);
    ++roadBlockCount;
    engine::Transform& t = next->transform();
    t.setPosition(transform().position());
    // Starts from this segment's position but follows the partner's own forward axis: from z 100
    // with BlockDistance 50 and forward along +z, it lands at z 150.
    t.translate(t.forward() * BlockDistance);
    justOnce = true;
    invoke("SwitchRoadBlocks", 0.5f);
}

void RoadGenerator::SwitchRoadBlocks() {
    justOnce = false;
}

void RoadGenerator::cancelDestroy() {
    cancelInvoke("SwitchRoadBlocks");
}
