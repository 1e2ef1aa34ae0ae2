// One headless frame of the gameplay scene during a fast ride: the bike held at full throttle
// on its line with the traffic passing through it (its collider made a trigger, so that the
// run never ends), every spawner running, the road leapfrogging. Arguments: the bike (0 the
// slowest, 6 the fastest) and the road (0 the hills, 1 the city). Traffic on the road is
// reported as a counter, and counting it (a tag search of the world) is inside the timed loop.
// A frame's budget is 16.7 ms (60 Hz): the share is Time / 16.7 ms.
// Figures on the development container (Debian 12, 15 cores, Release, shared with three other
// builds), some 1,250 to 1,330 objects in the scene, 6 to 9 vehicles, old and new binaries run
// alternately, three rounds, load average 6.9 to 7.1:
//   before (main):           /0/0 106-157 us, /6/0 84-111 us, /6/1 78-86 us
//                            (95.6, 84.9 and 72.3 us on an idle machine)
//   after (this revision):   /0/0  21-37 us,  /6/0 17-24 us,  /6/1 17-28 us
// and at load 3.0: before 91.0, 78.2 and 71.1 us; after 18.8, 15.2 and 16.4 us.
// Where a frame of /0/0 goes now (perf, inclusive shares of some 21 us): the physics step 53 %
// (placing the colliders 25 %, of which Bullet's box updates for the moving ones 10 %; the pairs
// 22 %: box-box tests of vehicles against each other and against the segments they straddle
// 9 %, the inside-a-volume checks 7 %), the behaviours and the HUD about 25 % (traffic 5 %,
// screen anchoring 4.5 %, invocations 2.4 %), the tag search of this loop 9 %, the visibility of
// the followed objects (traffic, coins, pickups, roadside trees) 9 %.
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
