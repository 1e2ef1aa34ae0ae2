#pragma once
// The gameplay scene: the endless road of the city and the hills, the seven bikes, the traffic,
// coin groups and power-up pickups, the chase camera with the sky, and the ride's read-outs.
namespace engine {
class World;
}

namespace scenes {

// Lane centres across the road (x), as the traffic spawner draws them; the road is 20 units
// wide with two lanes a side.
inline constexpr float kLaneXs[] = {-7.5f, -2.5f, 2.5f, 7.5f};
// Length of one road segment, and how many leapfrog per environment.
inline constexpr float kRoadSegmentLength = 500.0f;
inline constexpr int kRoadSegmentsPerEnv = 3;
// Number of traffic templates; the spawner only ever draws indices 3, 6, ..., 30.
inline constexpr int kTrafficTemplateCount = 31;
// Number of bike templates, by "SelectedBus".
inline constexpr int kBikeCount = 7;

void buildGameplayScene(engine::World& world);

}  // namespace scenes
