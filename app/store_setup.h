#pragma once
// Opens the progress store in the persistent data folder.
#include <map>
#include <memory>
#include <string>

#include "engine/prefs.h"

namespace engine {
class World;
}

namespace app {

inline constexpr const char* kStoreFileName = "progress.sqlite";

// False, after a line on standard error, when another tiltride has the store open: the
// second game would bank onto a balance the first one keeps changing.
bool openStore(engine::World& world);

// A store in memory holding these entries (a replay's start, a bot's progress between runs).
std::unique_ptr<engine::PlayerPrefs> memoryStore(
    const std::map<std::string, engine::PlayerPrefs::Value>& entries);

}  // namespace app
