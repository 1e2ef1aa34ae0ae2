#include "ads/ad_server_address.h"

#include "common/vexa_settings.h"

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

std::string addressForLog(const std::string& url) {
    // The user information ends at the last "@" before the path, query or fragment starts.
    const std::size_t scheme = url.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t authorityEnd = url.find_first_of("/?#", hostStart);
    const std::string authority =
        url.substr(hostStart, authorityEnd == std::string::npos ? std::string::npos
                                                                : authorityEnd - hostStart);
    const std::size_t at = authority.rfind('@');
    if (at == std::string::npos) return url;
    return url.substr(0, hostStart) + "***" + url.substr(hostStart + at);
}
