/*
 * Copies the engine's persistent data folder into PPath at start.
 */
#include "shell/persistance_storage_path.h"

#include "engine/paths.h"

void PersistanceStoragePath::start() {
    PPath = engine::paths::persistentDataDir();
}
