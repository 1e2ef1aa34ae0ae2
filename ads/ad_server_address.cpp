#include "ads/ad_server_address.h"

#include "shell/vexa_settings.h"

namespace {
std::string& overrideAddress() {
    static std::string address;
    return address;
}
}  // namespace

void setAdServerOverride(const std::string& url) {
    overrideAddress() = url;
}

std::string adServerBaseAddress() {
    std::string base =
        overrideAddress().empty() ? VEXASettings::getAD_SETTINGS_SERVER() : overrideAddress();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}
