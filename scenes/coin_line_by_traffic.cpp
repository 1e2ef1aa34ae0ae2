#include "scenes/coin_line_by_traffic.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

void CoinLineByTraffic::start() {
    const std::vector<engine::Transform*> coins = transform().children();
    if (coins.empty()) return;
    const glm::vec3 origin = transform().position();
    const float line = coins.front()->position().x;  // the coins' own line across the road
    float bestShift = 0;
    float bestDistance = maxShift + 1;
    for (engine::GameObject* car : world().findObjectsWithTag("trafficCar")) {
        const glm::vec3 at = car->transform().position();
        if (at.z < origin.z || at.z > origin.z + length + reach) continue;
        // Beside the vehicle on the side of the road's middle, where a bike can ride past it.
        const float side = at.x > 0 ? -1.0f : 1.0f;
        const float target = std::clamp(at.x + side * beside, -roadHalf, roadHalf);
        const float shift = target - line;
        if (std::abs(shift) < bestDistance && std::abs(shift) <= maxShift) {
            bestDistance = std::abs(shift);
            bestShift = shift;
        }
    }
    if (bestShift == 0) return;
    for (engine::Transform* coin : coins) coin->localPosition.x += bestShift;
}
