#pragma once
// "AdsTestScene": the ad test screen (see AdsTestPanel).
namespace engine {
class World;
}

namespace scenes {

void buildAdsTestScene(engine::World& world);

}  // namespace scenes
