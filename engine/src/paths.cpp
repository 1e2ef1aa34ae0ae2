#include "engine/paths.h"

#include <cstdlib>
#include <filesystem>

namespace engine::paths {
namespace {
std::string& overrideDir() {
    static std::string dir;
    return dir;
}
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

void setPersistentDataDir(const std::string& dir) { overrideDir() = dir; }

std::string persistentDataDir() {
    if (!overrideDir().empty()) return overrideDir();
    if (auto d = env("TILTRIDE_DATA_DIR"); !d.empty()) return d;
    if (auto x = env("XDG_DATA_HOME"); !x.empty()) return x + "/tiltride";
    if (auto h = env("HOME"); !h.empty()) return h + "/.local/share/tiltride";
    return ".tiltride";
}

std::string shippedDataDir() {
    if (auto d = env("TILTRIDE_SHIPPED_DATA_DIR"); !d.empty()) return d;
    std::error_code ec;
    if (std::filesystem::is_directory(TILTRIDE_INSTALL_DATA_DIR, ec)) return TILTRIDE_INSTALL_DATA_DIR;
    return TILTRIDE_SOURCE_DATA_DIR;
}

std::string shipped(const std::string& name) { return shippedDataDir() + "/" + name; }
std::string persistent(const std::string& name) { return persistentDataDir() + "/" + name; }

}  // namespace engine::paths
