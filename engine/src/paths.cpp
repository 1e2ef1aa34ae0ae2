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

void setPersistentDataDir(const std::string& dir) {
    overrideDir() = dir;
}

std::string persistentDataDir() {
    if (!overrideDir().empty()) return overrideDir();
    if (auto d = env("TILTRIDE_DATA_DIR"); !d.empty()) return d;
    if (auto x = env("XDG_DATA_HOME"); !x.empty()) return x + "/tiltride";
    if (auto h = env("HOME"); !h.empty()) return h + "/.local/share/tiltride";
    return ".tiltride";
}

std::string shippedDataDir() {
    if (auto d = env("TILTRIDE_SHIPPED_DATA_DIR"); !d.empty()) return d;
    // An installed program finds its data beside it (bin/../share/tiltride/data); one run from
    // the build tree uses the source tree's, so edits to data/ show at once.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share/tiltride/data";
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return TILTRIDE_SOURCE_DATA_DIR;
}

std::string shipped(const std::string& name) {
    return shippedDataDir() + "/" + name;
}
std::string persistent(const std::string& name) {
    return persistentDataDir() + "/" + name;
}

}  // namespace engine::paths
