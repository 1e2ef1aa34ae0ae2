// One headless frame of the gameplay scene during a fast ride: the bike held at full throttle
// on its line with the traffic passing through it (its collider made a trigger, so that the
// run never ends), every spawner running, the road leapfrogging. Traffic on the
// road is reported as a counter. A frame's budget is 16.7 ms (60 Hz): the share is Time / 16.7 ms.
// Figures on the development container (Debian 12, 15 cores, RelWithDebInfo, busy), 6 to 9
// vehicles and some 1,250 objects in the scene: 105 to 135 us a frame, under 1 % of the budget.
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "engine/box_collider.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_GameplayFrameFastRide(benchmark::State& state) {
    engine::World world;
    app::setUpGame(world);
    world.random().setSeed(11);
    world.prefs().setInt("SelectedBus", static_cast<int>(state.range(0)));
    world.prefs().setInt("SelectedEnv", static_cast<int>(state.range(1)));
    // A player who has seen the first-time help panel, which holds the run while it is open.
    world.prefs().setInt("FirstTimeTruck", 1);
    world.loadSceneNow("GamePlay");
    world.step(kFrame);
    auto* controller = world.findObjectOfType<GamePlayController>();
    world.findObjectOfType<playerBIKEControl>()
        ->gameObject()
        .getComponent<engine::BoxCollider>()
        ->isTrigger = true;
    controller->RaceClick(true);
    world.advanceSeconds(20.0, kFrame);  // past the tilt hint, at top speed, traffic out

    double traffic = 0;
    for (auto _ : state) {
        world.step(kFrame);
        traffic += static_cast<double>(world.findObjectsWithTag("trafficCar").size());
    }
    state.counters["traffic"] = traffic / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(world.objects().size());
}
// Vehicle 0 (slowest) and 6 (fastest), hills and city.
BENCHMARK(BM_GameplayFrameFastRide)
    ->Args({0, 0})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
