#include "engine/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/log.h"

extern char** environ;

namespace engine {
namespace {
bool allowedScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://", "mailto:"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}
}  // namespace

void Platform::openURL(const std::string& url) {
    if (!allowedScheme(url)) {
        Log::line("not opening \"", url, "\": only web, store and mail addresses are opened");
        return;
    }
    opened_.push_back(url);
    if (!opensForReal_) return;
    // The address is one argument of the opener: no shell ever sees it.
    pid_t pid = 0;
    std::string opener = "xdg-open";
    char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::line("cannot open \"", url, "\": xdg-open is not available");
        return;
    }
    // Reap it without waiting for the browser; xdg-open returns once it has handed over.
    waitpid(pid, nullptr, WNOHANG);
}

}  // namespace engine
