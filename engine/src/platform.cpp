#include "engine/platform.h"

#include "engine/log.h"

namespace engine {
namespace {
bool allowedScheme(const std::string& url) {
    // No mail addresses: the game links to web and store pages only, and a mailto: address
    // from a downloaded document would open a message to anyone in the player's mail program.
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}
}  // namespace

void Platform::openURL(const std::string& url) {
    if (!allowedScheme(url)) {
        Log::line("not opening \"", url, "\": only web and store addresses are opened");
        return;
    }
    opened_.push_back(url);
    if (!opener_) {
        Log::line("openURL \"", url, "\": no desktop to open it on (headless)");
        return;
    }
    std::string reason;
    if (!opener_(url, reason)) Log::line("cannot open \"", url, "\": ", reason);
}

}  // namespace engine
