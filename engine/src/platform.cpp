/*
 * Filters URLs by scheme, records the accepted ones, then hands them to the opener if one is set.
 */
#include "engine/platform.h"

#include "engine/log.h"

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
    // Recorded before the opener is tried, so headless and failed opens count too.
    opened_.push_back(url);
    if (!opener_) {
        Log::line("openURL \"", url, "\": no desktop to open it on (headless)");
        return;
    }
    std::string reason;
    if (!opener_(url, reason)) Log::line("cannot open \"", url, "\": ", reason);
}

}  // namespace engine
