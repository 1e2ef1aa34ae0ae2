#pragma once
// Opens the progress store in the persistent data folder.
namespace engine {
class World;
}

namespace app {

inline constexpr const char* kStoreFileName = "progress.sqlite";

void openStore(engine::World& world);

}  // namespace app
