#include "app/store_setup.h"

#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace app {

void openStore(engine::World& world) {
    world.setPrefs(engine::PlayerPrefs::open(engine::paths::persistent(kStoreFileName)));
}

}  // namespace app
