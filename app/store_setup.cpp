#include "app/store_setup.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace app {

bool openStore(engine::World& world) {
    std::string inUse;
    std::unique_ptr<engine::PlayerPrefs> prefs =
        engine::PlayerPrefs::open(engine::paths::persistent(kStoreFileName), &inUse);
    if (!prefs) {
        std::cerr << "tiltride: " << inUse << "; close that game first, or give --data-dir "
                  << "another folder\n";
        return false;
    }
    world.setPrefs(std::move(prefs));
    return true;
}

}  // namespace app
