#pragma once
// Where the game keeps its files.
//   persistent data: --data-dir, else $TILTRIDE_DATA_DIR, else $XDG_DATA_HOME/tiltride,
//                    else ~/.local/share/tiltride
//   shipped data:    $TILTRIDE_SHIPPED_DATA_DIR, else data/ of the installation, else data/
//                    of the source tree
#include <string>

namespace engine::paths {

void setPersistentDataDir(const std::string& dir);  // the --data-dir override
std::string persistentDataDir();
std::string shippedDataDir();
// `name` inside the shipped data folder.
std::string shipped(const std::string& name);
// `name` inside the persistent data folder.
std::string persistent(const std::string& name);

}  // namespace engine::paths
