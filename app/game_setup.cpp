#include "app/game_setup.h"

#include "engine/world.h"
#include "ride/ride_dump.h"
#include "scenes/scene_catalog.h"

namespace app {

void setUpGame(engine::World& world) {
    scenes::registerAll(world.scenes());
    world.addDumpSection("ride", ride::rideDumpSection);
}

}  // namespace app
