#pragma once
// Opens the progress store in the persistent data folder.
namespace engine {
class World;
}

namespace app {

inline constexpr const char* kStoreFileName = "progress.sqlite";

// False, after a line on standard error, when another tiltride has the store open: the
// second game would bank onto a balance the first one keeps changing.
bool openStore(engine::World& world);

}  // namespace app
