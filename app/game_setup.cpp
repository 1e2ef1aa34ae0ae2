#include "app/game_setup.h"

#include "ads/ad_initializer.h"
#include "ads/ads_dump.h"
#include "common/key_bindings.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "run_ui/ride_dump.h"
#include "scenes/scene_catalog.h"

namespace app {

void setUpGame(engine::World& world) {
    // Which data the game reads: an installed program's own, or the source tree's.
    engine::Log::line("Shipped data: ", engine::paths::shippedDataDir());
    scenes::registerAll(world.scenes());
    world.addDumpSection("ride", ride::rideDumpSection);
    world.addDumpSection("ads", adsDumpSection);
    // Keys and buttons reach the game through the player's bindings, scripts and replays too.
    bindings::install(world);

    // The ad orchestrator lives for the whole process, across every scene change; it loads the
    // ad settings once, on its first frame.
    engine::GameObject* ads = world.createObject("AdInitializer");
    ads->dontDestroyOnLoad();
    ads->addComponent<AdInitializer>();
}

}  // namespace app
